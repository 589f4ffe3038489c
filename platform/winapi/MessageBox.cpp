#include "platform/winapi/MessageBox.h"

#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/FittedMessageBox.h"

#include <QMessageBox>
#include <QPushButton>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

MessageBox::Hook TheHook;

QMessageBox::Icon IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONERROR:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONWARNING:
            return QMessageBox::Warning;
        case MB_ICONINFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// One of the buttons Windows puts on a box, labelled as a Chinese Windows
// labels it; "&" marks the letter that chooses it.
struct TBoxButton {
    int Id;
    const char16_t* Label;
};

constexpr TBoxButton kOk{IDOK, u"确定"};
constexpr TBoxButton kCancel{IDCANCEL, u"取消"};
constexpr TBoxButton kAbort{IDABORT, u"中止(&A)"};
constexpr TBoxButton kRetry{IDRETRY, u"重试(&R)"};
constexpr TBoxButton kIgnore{IDIGNORE, u"忽略(&I)"};
constexpr TBoxButton kYes{IDYES, u"是(&Y)"};
constexpr TBoxButton kNo{IDNO, u"否(&N)"};

// Left to right.
std::vector<TBoxButton> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {kOk, kCancel};
        case MB_ABORTRETRYIGNORE:
            return {kAbort, kRetry, kIgnore};
        case MB_YESNOCANCEL:
            return {kYes, kNo, kCancel};
        case MB_YESNO:
            return {kYes, kNo};
        case MB_RETRYCANCEL:
            return {kRetry, kCancel};
        default:
            return {kOk};
    }
}

int ShowBox(HWND owner, const char* text, const char* caption, UINT type) {
    TFittedMessageBox box(IconOf(type), FromAnsi(caption ? caption : ""),
                          FromAnsi(text ? text : ""), owner);
    std::vector<std::pair<QPushButton*, int>> buttons;
    QPushButton* escape = nullptr;
    for (const TBoxButton& button : ButtonsOf(type)) {
        // Qt orders buttons by role; one role for all keeps Windows' order.
        // It also leaves Qt nothing to take for Esc on its own, so Esc does
        // nothing where there is neither a Cancel nor a lone OK.
        QPushButton* shown =
            box.addButton(QString::fromUtf16(button.Label), QMessageBox::ActionRole);
        buttons.emplace_back(shown, button.Id);
        if (button.Id == IDCANCEL) {
            escape = shown;
        }
    }
    if (buttons.size() == 1) {
        escape = buttons.front().first;
    }
    // A default past the last button falls back to the first, as on Windows.
    const std::size_t first = (type & MB_DEFMASK) >> 8;
    box.setDefaultButton(buttons[first < buttons.size() ? first : 0].first);
    if (escape) {
        box.setEscapeButton(escape);
    } else {
        // The close button would be a way out the box does not offer.
        box.setWindowFlags(
            (box.windowFlags() & ~(Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint)) |
            Qt::CustomizeWindowHint);
    }
    box.exec();
    for (const auto& [shown, id] : buttons) {
        if (box.clickedButton() == shown) {
            return id;
        }
    }
    // Closed without an answer, as Windows reports a box that failed.
    return 0;
}

}  // namespace

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
    if (TheHook) {
        return TheHook(owner, text ? text : "", caption ? caption : "", type);
    }
    return ShowBox(owner, text, caption, type);
}

namespace MessageBox {

Hook SetHook(Hook hook) {
    return std::exchange(TheHook, std::move(hook));
}

}  // namespace MessageBox
