#pragma once
// Waiting in a test for what other threads do, without sleeping: the Qt
// event loop runs until a condition holds or a bound passes. Whatever the
// condition waits for wakes the loop with WakeEventLoop.

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <functional>

inline void WakeEventLoop() {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            app, [] {}, Qt::QueuedConnection);
    }
}

// True when `done` held before `bound` passed.
inline bool RunEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
    bool expired = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&expired] { expired = true; });
    timer.start(bound);
    while (!done() && !expired) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return done();
}
