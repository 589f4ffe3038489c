// Under a window manager that draws frames, a window designed with an outer
// size has that size frame included, and no empty band inside. Runs on an X
// server of its own (tests/support/with-window-manager).

#include "platform/vcl/Controls.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QResizeEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

constexpr QSize kOuter(547, 377);

// The size the window system last reported for a window. A widget's own size
// runs ahead of it: on a loaded machine the report of an earlier request can
// arrive after a later resize, and sets the widget back until the next one.
class TReportedSize : public QObject {
public:
    explicit TReportedSize(QWindow* window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && event->spontaneous()) {
            FSize = static_cast<QResizeEvent*>(event)->size();
        }
        return QObject::eventFilter(watched, event);
    }

    QSize Size() const { return FSize; }

private:
    QSize FSize;
};

TEST(OuterSizeTest, TheDesignedOuterSizeHoldsOnceTheWindowIsFramed) {
    QWidget window;
    Controls::KeepOuterSize(&window, kOuter);
    window.show();
    // Reports wait in the queue until the event loop runs.
    TReportedSize reported(window.windowHandle());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.windowHandle()->frameMargins().isNull(); }))
        << "no window manager framed the window";
    const QMargins frame = window.windowHandle()->frameMargins();
    EXPECT_TRUE(QTest::qWaitFor([&] { return reported.Size() == kOuter.shrunkBy(frame); }))
        << reported.Size().width() << " x " << reported.Size().height();
    EXPECT_EQ(window.frameGeometry().size(), kOuter);
    EXPECT_EQ(window.size(), kOuter.shrunkBy(frame));

    // What the user gives it afterwards stays.
    window.resize(600, 420);
    EXPECT_TRUE(QTest::qWaitFor([&] { return reported.Size() == QSize(600, 420); }));
    // The events that follow the resize (moves, exposes) change nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.size(), QSize(600, 420));
}

}  // namespace
