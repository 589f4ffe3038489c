// Windows that open again while one of their class is open cascade from the
// designed place instead of covering each other. Offscreen, where every
// window goes exactly where it is put.

#include "platform/vcl/Forms.h"

#include "platform/winapi/WindowFrame.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <memory>
#include <vector>

namespace {

constexpr QSize kSize(200, 150);

// A window of the class the cascade is for, placed and shown as a form is.
std::unique_ptr<QFrame> Open(const QPoint& designed) {
    auto window = std::make_unique<QFrame>();
    window->setFixedSize(kSize);
    Forms::Cascade(*window, designed);
    window->show();
    return window;
}

int Step() {
    return WindowFrame::TitleBarHeight(QFrame());
}

TEST(FormsCascadeTest, EachOpenWindowPushesTheNextOneATitleBarDownAndRight) {
    const QPoint designed(100, 80);
    std::vector<std::unique_ptr<QFrame>> windows;
    for (int n = 0; n < 3; ++n) {
        windows.push_back(Open(designed));
        EXPECT_EQ(windows.back()->pos(), designed + QPoint(Step(), Step()) * n) << n;
    }
}

TEST(FormsCascadeTest, AClosedWindowGivesItsPlaceBack) {
    const QPoint designed(100, 80);
    auto first = Open(designed);
    auto second = Open(designed);
    first->close();
    EXPECT_EQ(Open(designed)->pos(), designed);
    second->close();
    EXPECT_EQ(Open(designed)->pos(), designed);
}

TEST(FormsCascadeTest, WindowsOfOtherClassesDoNotCount) {
    const QPoint designed(100, 80);
    QDialog other;
    other.move(designed);
    other.show();
    EXPECT_EQ(Open(designed)->pos(), designed);
}

// Near the area's far corner: the places that keep the whole window inside
// it, then the designed place again. An axis with no room stays put while
// the other steps on.
TEST(FormsCascadeTest, TheCascadeStaysInsideTheAvailableAreaAndStartsAgain) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize outer = kSize.grownBy(WindowFrame::Margins(QFrame()));
    const QPoint corner = area.bottomRight() + QPoint(1, 1) - QPoint(outer.width(), outer.height());
    const struct {
        const char* name;
        QPoint designed;
        std::vector<QPoint> steps;
    } cases[] = {
        {"TwoStepsEachWay",
         corner - QPoint(2, 2) * Step() - QPoint(1, 1),
         {{0, 0}, {1, 1}, {2, 2}, {0, 0}}},
        {"DownOnly", corner - QPoint(0, 2) * Step(), {{0, 0}, {0, 1}, {0, 2}, {0, 0}}},
        {"AcrossLonger", corner - QPoint(2, 1) * Step(), {{0, 0}, {1, 1}, {2, 1}, {0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<QFrame>> windows;
        for (const QPoint& step : c.steps) {
            windows.push_back(Open(c.designed));
            EXPECT_EQ(windows.back()->pos(), c.designed + step * Step());
            EXPECT_TRUE(area.contains(QRect(windows.back()->pos(), outer)));
        }
    }
}

}  // namespace
