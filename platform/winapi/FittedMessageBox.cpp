#include "platform/winapi/FittedMessageBox.h"

#include "platform/winapi/WindowFrame.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cmath>

namespace {

// Long lines break well before the screen's edge, at five eighths of its
// width, where a line still reads at a glance.
constexpr int kReadableEighths = 5;

int Ceiling(qreal value) {
    return static_cast<int>(std::ceil(value));
}

// The document's size, margins included: unwrapped, its width; wrapped at
// `width`, its height.
int NaturalWidth(QTextDocument& document) {
    document.setTextWidth(-1);
    return Ceiling(document.size().width());
}

int HeightAt(QTextDocument& document, int width) {
    document.setTextWidth(width);
    return Ceiling(document.size().height());
}

// `outer` moved the least way into `area`; its top left corner stays inside
// where it is the larger.
QRect Clamped(QRect outer, const QRect& area) {
    outer.moveLeft(std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width())));
    outer.moveTop(std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height())));
    return outer;
}

}  // namespace

TFittedMessageBox::TFittedMessageBox(Icon icon, const QString& caption, const QString& text,
                                     QWidget* owner)
    : QMessageBox(icon, caption, text, NoButton, owner), FTextView(new QTextEdit(this)) {
    FTextView->setObjectName(QStringLiteral("MessageText"));
    FTextView->setReadOnly(true);
    FTextView->setFrameShape(QFrame::NoFrame);
    FTextView->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    FTextView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FTextView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The box sizes it; its own hints would only hold the box back.
    FTextView->setMinimumSize(1, 1);
    // Out of the tab order, so that keys go to the buttons as in Windows'
    // box; a click still lets the arrow keys scroll and select.
    FTextView->setFocusPolicy(Qt::ClickFocus);
    QPalette palette = FTextView->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    FTextView->setPalette(palette);
    FTextView->setPlainText(text);
    // The label keeps the text for text() and copying the box with Ctrl+C.
    if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        delete layout()->replaceWidget(label, FTextView);
        label->hide();
    }
}

// Where the layout asks, QMessageBox would size the box for its label again.
bool TFittedMessageBox::event(QEvent* event) {
    if (event->type() != QEvent::LayoutRequest) {
        return QMessageBox::event(event);
    }
    const bool handled = QDialog::event(event);
    if (isVisible()) {
        Fit();
    }
    return handled;
}

// QMessageBox sizes and places the box here; both are redone for the text.
void TFittedMessageBox::showEvent(QShowEvent* event) {
    QMessageBox::showEvent(event);
    Fit();
    Place();
}

void TFittedMessageBox::Fit() {
    const QRect area = WindowFrame::AvailableArea(parentWidget());
    const QSize room = area.size().shrunkBy(WindowFrame::Margins(*this));
    // What the box needs besides the text: the view takes all the room the
    // layout has to spare.
    layout()->setGeometry(rect());
    const QSize chrome = size() - FTextView->size();
    const QSize most = room - chrome;

    QTextDocument& document = *FTextView->document();
    int width = std::max(
        1, std::min({NaturalWidth(document), most.width(), area.width() * kReadableEighths / 8}));
    int height = HeightAt(document, width);
    const bool scrolls = height > most.height();
    const int scrollBar = scrolls ? FTextView->verticalScrollBar()->sizeHint().width() : 0;
    if (scrolls) {
        if (width + scrollBar > most.width()) {
            width = std::max(1, most.width() - scrollBar);
            HeightAt(document, width);
        }
        height = most.height();
    }
    FTextView->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const QSize view(width + scrollBar, height);
    setFixedSize((view + chrome).expandedTo(layout()->totalMinimumSize()).boundedTo(room));
}

// Over the owner's window, else in the middle of the screen, and all of it
// inside the available area.
void TFittedMessageBox::Place() {
    const QRect area = WindowFrame::AvailableArea(parentWidget());
    QRect outer(QPoint(), size().grownBy(WindowFrame::Margins(*this)));
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    outer.moveCenter(owner && owner->isVisible() ? owner->frameGeometry().center() : area.center());
    move(Clamped(outer, area).topLeft());
}
