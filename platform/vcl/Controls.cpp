#include "platform/vcl/Controls.h"

#include "platform/winapi/AnsiQString.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace {

// The application's style, but a combo box's list opens below the box.
class TDropDownStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_ComboBox_Popup) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

constexpr int kDropDownRows = 8;

// Watches a window for its frame: shown, exposed, moved by the window manager.
class TOuterSize : public QObject {
public:
    TOuterSize(QWidget* window, QSize outer) : QObject(window), FWindow(window), FOuter(outer) {
        window->installEventFilter(this);
        Apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::Expose:
            case QEvent::Move:
                Apply();
                break;
            case QEvent::Resize:
                // Framed and at the designed size: from here on the size is
                // the user's.
                if (!FFrame.isNull() && FWindow->size() == FOuter.shrunkBy(FFrame)) {
                    FWindow->removeEventFilter(this);
                    deleteLater();
                    break;
                }
                Apply();
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Apply() {
        const QWindow* handle = FWindow->windowHandle();
        const QMargins frame = handle ? handle->frameMargins() : QMargins();
        if (FApplied && frame == FFrame) {
            return;
        }
        FApplied = true;
        FFrame = frame;
        FWindow->resize(FOuter.shrunkBy(frame));
    }

    QWidget* FWindow;
    QSize FOuter;
    QMargins FFrame;
    bool FApplied = false;
};

}  // namespace

namespace Controls {

void KeepOuterSize(QWidget* window, QSize outer) {
    new TOuterSize(window, outer);
}

void MakeDropDown(QComboBox* box) {
    // One for the process, kept by the application; it lives in this library,
    // which stays loaded as long as the application does.
    static TDropDownStyle* const style = [] {
        auto* made = new TDropDownStyle();
        made->setParent(qApp);
        return made;
    }();
    box->setStyle(style);
    box->setMaxVisibleItems(kDropDownRows);
}

void CentreOnDesktop(QWidget* window) {
    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    window->move(desktop.center() - window->rect().center());
}

QFont DesignFont(const char* family, int points) {
    QFont font(FromAnsi(family));
    // Rounded as Windows rounds a point size to pixels at 96 dots an inch.
    font.setPixelSize((points * 96 + 36) / 72);
    return font;
}

QLabel* PlaceLabel(QWidget* parent, const char* name, const char* text, int left, int top,
                   int width, int height) {
    auto* label = Place<QLabel>(parent, name, left, top, width, height);
    label->setText(FromAnsi(text));
    return label;
}

QPushButton* PlaceButton(QWidget* parent, const char* name, const char* text, int left, int top,
                         int width, int height) {
    auto* button = Place<QPushButton>(parent, name, left, top, width, height);
    button->setText(FromAnsi(text));
    button->setAutoDefault(false);
    return button;
}

void SetTabOrder(std::initializer_list<QWidget*> controls) {
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous) {
            QWidget::setTabOrder(previous, control);
        }
        previous = control;
    }
}

}  // namespace Controls
