#pragma once
// Controls placed as the form designer placed them: at a fixed position and
// size, under their designed name, which is also their Qt object name.
// Texts are ANSI.

#include <QComboBox>
#include <QFont>
#include <QString>
#include <QWidget>
#include <initializer_list>
#include <type_traits>

class QLabel;
class QPushButton;

namespace Controls {

// A drop-down list as Windows shows one: it opens below its box with at most
// eight rows, not as a list centred on the current item.
void MakeDropDown(QComboBox* box);

template <class Control>
Control* Place(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* control = new Control(parent);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(left, top, width, height);
    if constexpr (std::is_base_of_v<QComboBox, Control>) {
        MakeDropDown(control);
    }
    return control;
}

QLabel* PlaceLabel(QWidget* parent, const char* name, const char* text, int left, int top,
                   int width, int height);

// Like a Windows button, it is not pressed by Enter elsewhere in the dialog.
QPushButton* PlaceButton(QWidget* parent, const char* name, const char* text, int left, int top,
                         int width, int height);

// A designed font: `family` (ANSI) at `points` on a screen of 96 dots an
// inch, as the forms were designed; Tahoma 8 point is 11 pixels.
QFont DesignFont(const char* family, int points);

// Moves a window to the middle of the desktop, as a form designed with
// poDesktopCenter opens.
void CentreOnDesktop(QWidget* window);

// Gives a window the designed outer size, frame included. The frame is known
// only once a window manager has framed the shown window, so the size is
// set again whenever the frame turns out other than it was last taken to be,
// until the framed window has that size; a size the user gives it then stays.
void KeepOuterSize(QWidget* window, QSize outer);

// Tab moves through the controls in the order given.
void SetTabOrder(std::initializer_list<QWidget*> controls);

}  // namespace Controls
