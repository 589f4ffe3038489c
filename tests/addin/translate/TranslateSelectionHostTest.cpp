// The editor's selection translated and written back, end to end: the host
// opens a file and loads the add-in; the person selects words, presses the
// key of 翻译选中文本, translates with Ctrl+Enter against a loopback service,
// and 替换 writes the result over the selection, which Ctrl+Z in the editor
// undoes. The window comes from the translator's library: it is found by its
// class name, its controls by their names.

#include "addin/core/LsToolsMenu.h"
#include "addin/ide/BuildProfile.h"
#include "addin/translate/ResultBox.h"
#include "host/EditorPage.h"
#include "host/IdeHost.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/StatusBar.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/CodePage.h"
#include "support/EventWait.h"
#include "support/MessageBoxRecorder.h"
#include "support/ProbeServer.h"
#include "support/ScopedEnv.h"
#include "support/TempHive.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>
#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr milliseconds kBound(8000);
constexpr const char* kTranslatePath = "/ajax/services/language/translate";
// The key presses of the test count on this text: "hello world" stands two lines down, four
// columns in, and is 11 characters long.
const std::string kSource = "program P;\r\nbegin\r\n  { hello world }\r\nend.\r\n";
const std::string kTranslated = "program P;\r\nbegin\r\n  { hola mundo }\r\nend.\r\n";

// What happens in the editor between the translation and 替换.
struct Meanwhile {
    const char* Name;
    // Runs when the translation has arrived and 替换 is not clicked yet. It is a plain function
    // pointer, so the cases' lambdas capture nothing and work on the host they are given.
    void (*Act)(TIdeHost& host);
    // The editor's text after 替换 and after Ctrl+Z there.
    std::string Replaced;
    std::string Undone;
    // The message expected in the translator's first status panel after the click on 替换.
    const char* Status;
};

// Each case gets a new fixture and so starts from the same file and the same service answer. The
// constructor only prepares these two; the test starts the host itself.
class TranslateSelectionHostTest : public testing::TestWithParam<Meanwhile> {
protected:
    TranslateSelectionHostTest() {
        TemporaryFolder::Put(File, kSource);
        Service.Answer(kTranslatePath, {R"({"responseData": {"translatedText": "hola mundo"}})"});
    }

    void TearDown() override {
        // Before the add-in closes the translator's library under them.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // The class is asked for by name through Qt's meta object, so the test needs no
            // declaration of it.
            if (widget->inherits("TFormTranslate")) {
                widget->close();
            }
        }
        // A widget's deletion may be put off until the event loop runs. Sending the pending
        // DeferredDelete events here destroys such widgets now, while the library with their code
        // is still loaded; the host may go only after that.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Host.reset();
    }

    void StartHost() {
        THostOptions options;
        options.Version = BuildProfile::kIdeVersion;
        options.Experts = {std::string(LS_BIN_DIR) + "/" + BuildProfile::kLibraryName + ".so"};
        options.Files = {QString::fromStdString(File.string())};
        Host.emplace(options);
        Host->Start();
        Host->Window().show();
        FocusEditor();
    }
    // Key presses go to the application's focus widget, and there is one only in an active window.
    // The window is therefore activated before the editor gets the focus.
    void FocusEditor() {
        QApplication::setActiveWindow(&Host->Window());
        Host->Window().Editor()->setFocus();
    }
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                      int times = 1) {
        for (int i = 0; i < times; ++i) {
            // The focus widget is looked up again for each press, since a key may move the focus.
            // There must be one when this is called.
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        }
    }
    // Lines end in CR LF, as in the file; empty with no page open.
    std::string EditorText() {
        const TEditorPage* page = Host->Window().CurrentPage();
        return page ? ToAnsi(page->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")))
                    : std::string();
    }

    static QWidget* Translator() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // Hidden windows are passed over: a closed one can stay in the list until it is
            // deleted. Null means that no translator is open.
            if (widget->inherits("TFormTranslate") && widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    }
    template <class Control>
    static Control* Find(QWidget* window, const char* name) {
        return window->findChild<Control*>(QString::fromLatin1(name));
    }
    static QString Panel(QWidget* window) {
        return Find<TStatusBar>(window, "StatusBar1")->Panel(0)->text();
    }

    // The members are built in this order and destroyed in reverse. File needs the folder's path,
    // and Address and Probe need the running service; the host comes last, so it never outlives
    // what it works with.
    TemporaryFolder Temporary;
    const fs::path File = Temporary.Path() / "Unit1.pas";
    ProbeServer Service;
    // Keeps a proxy configured in the environment from taking the requests to the loopback
    // service.
    ScopedEnv NoProxy{"no_proxy", "127.0.0.1"};
    ScopedEnv Address{"LS_SERVICE_ADDRESS", Service.Address().c_str()};
    ScopedEnv Probe{"LS_PROBE_ADDRESS", Service.Url().c_str()};
    ScopedEnv Api{"LS_SERVICE_API", nullptr};
    TempHive Hive;
    MessageBoxRecorder Recorder;
    // Empty until StartHost. Being optional, it lets TearDown end the host before the other
    // members go.
    std::optional<TIdeHost> Host;
};

TEST_P(TranslateSelectionHostTest, TheSelectionIsTranslatedAndReplacedAsOneUndoStep) {
    StartHost();
    ASSERT_TRUE(Recorder.Errors.empty()) << Recorder.Errors.front();
    // "hello world" on the third line.
    Press(Qt::Key_Down, Qt::NoModifier, 2);
    // Home puts the caret in column 0; the four steps right then pass two blanks, the brace and
    // another blank, and 11 steps with Shift select "hello world".
    Press(Qt::Key_Home);
    Press(Qt::Key_Right, Qt::NoModifier, 4);
    Press(Qt::Key_Right, Qt::ShiftModifier, 11);
    Press(Qt::Key_T, Qt::ShiftModifier | Qt::ControlModifier);

    // Looked up without waiting: the shortcut has to open the window before the key press returns.
    QWidget* window = Translator();
    ASSERT_NE(window, nullptr);
    auto* replace = Find<QPushButton>(window, "Button4");
    EXPECT_EQ(Find<TMemo>(window, "Memo1")->Text(), "hello world");
    EXPECT_EQ(replace->text(), FromAnsi("替换"));
    // The button is off while there is no translation, so its becoming enabled can serve below as
    // the sign that the answer has arrived.
    EXPECT_FALSE(replace->isEnabled());

    QApplication::setActiveWindow(window);
    Find<TMemo>(window, "Memo1")->setFocus();
    Press(Qt::Key_Return, Qt::ControlModifier);
    // The answer comes through the event loop, so events have to run during the wait. On a timeout
    // the panel's text is shown with the failure.
    ASSERT_TRUE(RunEventsUntil([&] { return replace->isEnabled(); }, kBound))
        << Panel(window).toStdString();
    EXPECT_EQ(Find<TMemo>(window, "Memo2")->Text(), "hola mundo");

    GetParam().Act(*Host);
    // The step in between may have activated the editor's window, so the translator is made active
    // again before the click.
    QApplication::setActiveWindow(window);
    QTest::mouseClick(replace, Qt::LeftButton);
    EXPECT_EQ(Panel(window), FromAnsi(GetParam().Status));
    EXPECT_EQ(EditorText(), GetParam().Replaced);
    // With the file closed there is no editor to focus or to undo in, and EditorText gives an
    // empty string.
    if (Host->Window().CurrentPage()) {
        FocusEditor();
        // Pressed once only: in the first case a single undo has to restore the whole source, and
        // in the edited case it takes back the typed X.
        Press(Qt::Key_Z, Qt::ControlModifier);
    }
    EXPECT_EQ(EditorText(), GetParam().Undone);
    EXPECT_TRUE(Recorder.Errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Editor, TranslateSelectionHostTest,
    testing::Values(Meanwhile{"Nothing", [](TIdeHost&) {}, kTranslated, kSource,
                              "译文已替换编辑器中的选中文本，可在编辑器中撤销"},
                    Meanwhile{"SelectionEdited",
                              [](TIdeHost& host) {
                                  QApplication::setActiveWindow(&host.Window());
                                  host.Window().Editor()->setFocus();
                                  // With a selection, Left drops it and leaves the caret at its
                                  // start, so the X lands before "hello". The selection the
                                  // translation was made from is then gone, and 替换 must leave the
                                  // text alone.
                                  QTest::keyClick(host.Window().Editor(), Qt::Key_Left);
                                  QTest::keyClicks(host.Window().Editor(), QStringLiteral("X"));
                              },
                              "program P;\r\nbegin\r\n  { Xhello world }\r\nend.\r\n", kSource,
                              "没有替换：编辑器中的选中文本已经改变，或文件已经关闭"},
                    Meanwhile{"FileClosed",
                              [](TIdeHost& host) { delete host.Window().CurrentPage(); }, "", "",
                              "没有替换：编辑器中的选中文本已经改变，或文件已经关闭"}),
    [](const testing::TestParamInfo<Meanwhile>& info) { return std::string(info.param.Name); });

}  // namespace
