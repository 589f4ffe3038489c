#include "platform/vcl/Forms.h"

#include "platform/rtl/SysUtils.h"
#include "platform/winapi/MessageBox.h"

#include <QDialog>

namespace {

TApplication TheApplication;
Forms::ShowModalHook TheShowModalHook;

}  // namespace

TApplication* const Application = &TheApplication;

void TApplication::ShowException(const std::exception& error) {
    if (FDisplay) {
        FDisplay(error.what());
        return;
    }
    MessageBoxA(nullptr, error.what(), FTitle.c_str(), MB_OK | MB_ICONERROR);
}

void TApplication::HandleException() {
    try {
        throw;
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException(Exception("Unknown error"));
    }
}

namespace Forms {

int ShowModal(QDialog& dialog) {
    if (TheShowModalHook) {
        return TheShowModalHook(dialog);
    }
    return dialog.exec();
}

ShowModalHook SetShowModalHook(ShowModalHook hook) {
    return std::exchange(TheShowModalHook, std::move(hook));
}

}  // namespace Forms
