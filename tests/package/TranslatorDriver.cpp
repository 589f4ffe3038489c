// lsdrivetranslator: an expert library for `idehost --expert`, which uses the
// installed host as a person would once its window is up: 青岚工具 →
// Google翻译工具, 西班牙文 as the target, "Hello" typed and 翻译 clicked. It
// prints what it saw, one "name: value" a line (status, result, engine: the
// pid of each engine the host then runs), and closes the main window. It
// links Qt and nothing of the build, so the host's own libraries serve it.

#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "addin/translate/ProcessTable.h"

namespace {

constexpr int kBoundMs = 120000;

void Say(const char* name, const QString& value) {
    std::printf("%s: %s\n", name, value.toUtf8().constData());
    std::fflush(stdout);
}

bool RunEventsUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(kBoundMs);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

QString Plain(QString text) {
    return text.remove(QLatin1Char('&'));
}

QAction* ActionNamed(const QList<QAction*>& actions, const QString& text) {
    for (QAction* action : actions) {
        if (Plain(action->text()) == text) {
            return action;
        }
    }
    return nullptr;
}

QMainWindow* MainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<QMainWindow*>(widget); window && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

QWidget* TranslatorWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("TFormTranslate") && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

QString Status(const QWidget& window) {
    const auto* bar = window.findChild<QStatusBar*>(QStringLiteral("StatusBar1"));
    const QList<QLabel*> panels = bar ? bar->findChildren<QLabel*>() : QList<QLabel*>{};
    return panels.isEmpty() ? QString() : panels.first()->text();
}

// Clicks the menu bar's entry, then the item of the menu it opens.
bool ChooseFromMenu(QMainWindow& window, const QString& entry, const QString& item) {
    QMenuBar* bar = window.menuBar();
    QAction* top = ActionNamed(bar->actions(), entry);
    if (top == nullptr || top->menu() == nullptr) {
        return false;
    }
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
    QMenu* menu = top->menu();
    QAction* chosen = ActionNamed(menu->actions(), item);
    if (chosen == nullptr || !RunEventsUntil([&] { return menu->isVisible(); })) {
        return false;
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    return true;
}

void Translate(QMainWindow& host) {
    if (!ChooseFromMenu(host, QStringLiteral("青岚工具"), QStringLiteral("Google翻译工具"))) {
        Say("error", QStringLiteral("no menu item 青岚工具 → Google翻译工具"));
        return;
    }
    QWidget* window = nullptr;
    if (!RunEventsUntil([&] { return (window = TranslatorWindow()) != nullptr; })) {
        Say("error", QStringLiteral("the translator window did not open"));
        return;
    }
    const QString connected = QStringLiteral("翻译引擎已经就绪");
    RunEventsUntil([&] { return Status(*window) == connected; });
    Say("status", Status(*window));
    for (const pid_t engine : ProcessTable::Children(::getpid(), "apertium-apy-loopback")) {
        Say("engine", QString::number(engine));
    }

    auto* target = window->findChild<QComboBox*>(QStringLiteral("ComboBox2"));
    for (int row = 0; row < target->count() && target->currentText() != QStringLiteral("西班牙文");
         ++row) {
        QTest::keyClick(target, Qt::Key_Down);
    }
    auto* source = window->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    source->setFocus();
    QTest::keyClicks(source, QStringLiteral("Hello"));
    auto* result = window->findChild<QPlainTextEdit*>(QStringLiteral("Memo2"));
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    RunEventsUntil([&] { return !result->toPlainText().isEmpty(); });
    Say("result", result->toPlainText());
    window->close();
}

// Runs from the host's event loop once its window shows; the experts load
// before it does.
void Drive() {
    QMainWindow* host = MainWindow();
    if (host == nullptr) {
        QTimer::singleShot(10, qApp, &Drive);
        return;
    }
    Translate(*host);
    host->close();
}

}  // namespace

// The IDE's entry point; the services and the terminate procedure stay unused.
extern "C" __attribute__((visibility("default"))) bool INITWIZARD0001(void*, void*,
                                                                      void** terminate) {
    *terminate = nullptr;
    QTimer::singleShot(0, qApp, &Drive);
    return true;
}
