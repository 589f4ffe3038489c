#pragma once
// The application object: its title and the standard error display that every
// event handler falls back on, so that no exception crosses a Qt frame or the
// add-in library's boundary.

#include <exception>
#include <functional>
#include <string>
#include <utility>

class QDialog;
class QPoint;
class QWidget;

class TApplication {
public:
    // Shows an error the way the running program does; replaceable so that
    // the host can write errors to standard error in batch mode.
    using ExceptionDisplay = std::function<void(const std::string& message)>;

    const std::string& Title() const { return FTitle; }
    void SetTitle(std::string title) { FTitle = std::move(title); }

    void SetExceptionDisplay(ExceptionDisplay display) { FDisplay = std::move(display); }

    // A message box with the message, the title as caption and the error icon.
    void ShowException(const std::exception& error);
    // Shows the exception in flight; call from a catch block only.
    void HandleException();

private:
    std::string FTitle;
    ExceptionDisplay FDisplay;
};

extern TApplication* const Application;

// Runs `handler`, handing any exception to the error display.
template <class Handler>
void GuardedCall(Handler&& handler) {
    try {
        handler();
    } catch (...) {
        Application->HandleException();
    }
}

// Wraps an event handler for a Qt connection: the signal's arguments are
// dropped, exceptions go to the error display.
template <class Handler>
auto Guard(Handler handler) {
    return [handler = std::move(handler)]() mutable { GuardedCall(handler); };
}

namespace Forms {

// Shows a dialog modally and returns its result. Tests replace the way it is
// shown, so that nothing waits on a person.
using ShowModalHook = std::function<int(QDialog& dialog)>;

int ShowModal(QDialog& dialog);
// Returns the hook that was in place.
ShowModalHook SetShowModalHook(ShowModalHook hook);

// Moves a new top-level form, sized already, to its designed place (the top
// left corner of its frame) or to the first place of a cascade from there
// that no open window of its class takes. Each place is a title bar's height
// further down and right, on each axis only while the whole window stays
// inside the screen's available area; when every place is taken, the
// cascade starts again at the designed one.
void Cascade(QWidget& form, const QPoint& designed);

}  // namespace Forms
