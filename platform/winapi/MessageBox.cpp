#include "platform/winapi/MessageBox.h"

#include "platform/winapi/CodePage.h"

#include <QMessageBox>
#include <QPushButton>
#include <utility>

namespace {

MessageBox::Hook TheHook;

QMessageBox::Icon IconOf(UINT type) {
    switch (type & 0xF0) {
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

int ShowBox(HWND owner, const char* text, const char* caption, UINT type) {
    QMessageBox box(IconOf(type), FromAnsi(caption ? caption : ""), FromAnsi(text ? text : ""),
                    QMessageBox::NoButton, owner);
    switch (type & 0x0F) {
        case MB_OKCANCEL:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case MB_YESNO:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        default:
            box.setStandardButtons(QMessageBox::Ok);
            break;
    }
    switch (box.exec()) {
        case QMessageBox::Cancel:
            return IDCANCEL;
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        default:
            return IDOK;
    }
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
