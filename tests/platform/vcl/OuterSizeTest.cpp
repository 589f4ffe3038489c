// Under a window manager that draws frames, a window designed with an outer
// size has that size frame included, and no empty band inside. Runs on an X
// server of its own (tests/support/with-window-manager).

#include "platform/vcl/Controls.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

constexpr QSize kOuter(547, 377);

TEST(OuterSizeTest, TheDesignedOuterSizeHoldsOnceTheWindowIsFramed) {
    QWidget window;
    Controls::KeepOuterSize(&window, kOuter);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.windowHandle()->frameMargins().isNull(); }))
        << "no window manager framed the window";
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.frameGeometry().size() == kOuter; }))
        << window.frameGeometry().width() << " x " << window.frameGeometry().height();
    const QMargins frame = window.windowHandle()->frameMargins();
    EXPECT_EQ(window.size(), kOuter.shrunkBy(frame));

    // What the user gives it afterwards stays.
    window.resize(600, 420);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.size() == QSize(600, 420); }));
    // The events that follow the resize (moves, exposes) change nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.size(), QSize(600, 420));
}

}  // namespace
