#pragma once
// Records every message box and error display instead of showing it, and
// answers at once, so no test waits on a click.

#include "platform/vcl/Forms.h"
#include "platform/winapi/MessageBox.h"

#include <string>
#include <vector>

struct RecordedBox {
    HWND Owner;
    std::string Text;
    std::string Caption;
    UINT Type;
};

class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(int answer = IDOK) {
        FPrevious = MessageBox::SetHook([this, answer](HWND owner, const std::string& text,
                                                       const std::string& caption, UINT type) {
            Boxes.push_back({owner, text, caption, type});
            return answer;
        });
        Application->SetExceptionDisplay(
            [this](const std::string& message) { Errors.push_back(message); });
    }
    ~MessageBoxRecorder() {
        MessageBox::SetHook(FPrevious);
        Application->SetExceptionDisplay(nullptr);
    }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    std::vector<RecordedBox> Boxes;
    std::vector<std::string> Errors;

private:
    MessageBox::Hook FPrevious;
};
