// Ctrl+Break, the key that stops a running tool, reaches an expert's
// binding through the host's keymap as the window system delivers it: on
// X11 the keysym Break, which Qt knows only by its native key, and on
// Windows the Cancel key.

#include "tests/host/CountingKeyBinding.h"
#include "tests/host/HostWindowFixture.h"

#include <qpa/qwindowsysteminterface.h>

#include <ostream>
#include <string>

namespace {

constexpr TShortCut kCtrlBreak = scCtrl | 0x03;

struct BreakCase {
    const char* Name;
    int Key;
    quint32 NativeKey;
    int Presses;
};

void PrintTo(const BreakCase& c, std::ostream* os) {
    *os << c.Name;
}

class CtrlBreakTest : public HostWindowTest, public testing::WithParamInterface<BreakCase> {};

TEST_P(CtrlBreakTest, CtrlPauseReachesTheBindingOfCtrlBreak) {
    const BreakCase& c = GetParam();
    Start({});
    int presses = 0;
    Host->Services().AddKeyboardBinding(new CountingKeyBinding(kCtrlBreak, presses));
    Window().show();
    QApplication::setActiveWindow(&Window());
    Page()->setFocus();
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QWindowSystemInterface::handleExtendedKeyEvent(Window().windowHandle(), type, c.Key,
                                                       Qt::ControlModifier, 0, c.NativeKey, 0);
    }
    QWindowSystemInterface::flushWindowSystemEvents();
    EXPECT_EQ(presses, c.Presses);
}

INSTANTIATE_TEST_SUITE_P(Keys, CtrlBreakTest,
                         testing::Values(BreakCase{"X11Break", Qt::Key_unknown, 0xFF6B, 1},
                                         BreakCase{"WindowsCancel", Qt::Key_Cancel, 0x03, 1},
                                         BreakCase{"PauseIsNotBreak", Qt::Key_Pause, 0xFF13, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
