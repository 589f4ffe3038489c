// Files changed on disk while open: by another program, by a second window
// on the same file, or removed. Nothing the user typed or the other program
// wrote is dropped without a question.

#include "host/DiskWatch.h"
#include "platform/winapi/AnsiQString.h"
#include "tests/host/HostWindowFixture.h"

#include <sys/stat.h>

#include <QLabel>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTextBlock>
#include <deque>
#include <filesystem>

namespace {

constexpr int kNotificationTimeoutMs = 10000;

// Answers the questions in turn and keeps their texts.
class Answers {
public:
    explicit Answers(std::deque<int> answers) : FAnswers(std::move(answers)) {
        FPrevious = MessageBox::SetHook(
            [this](HWND, const std::string& text, const std::string&, UINT type) {
                Asked.push_back(text);
                Types.push_back(type);
                if (FAnswers.empty()) {
                    ADD_FAILURE() << "unexpected question: " << text;
                    return IDCANCEL;
                }
                const int answer = FAnswers.front();
                FAnswers.pop_front();
                return answer;
            });
    }
    ~Answers() { MessageBox::SetHook(FPrevious); }

    std::vector<std::string> Asked;
    std::vector<UINT> Types;

private:
    std::deque<int> FAnswers;
    MessageBox::Hook FPrevious;
};

class DiskWatchTest : public HostWindowTest {
protected:
    // Runs `change` and waits until the window has looked at the files.
    template <typename Change>
    void OnDisk(Change change, TMainWindow* window = nullptr) {
        QSignalSpy checked(&(window ? *window : Window()).DiskWatch(), &TDiskWatch::Checked);
        change();
        ASSERT_TRUE(checked.wait(kNotificationTimeoutMs));
    }
    QString StatusMessage() { return Window().statusBar()->currentMessage(); }
    void Save() { Press(Page(), Qt::Key_S, Qt::ControlModifier); }
};

TEST_F(DiskWatchTest, AnUntouchedTabFollowsTheFileAndKeepsTheCursorLine) {
    const QString file = Put(QStringLiteral("tool.pas"), "a\nb\nc\n");
    Start({file});
    Page()->setTextCursor(QTextCursor(Page()->document()->findBlockByNumber(2)));
    // A formatter rewrites the file it was given.
    OnDisk([&] { Put(QStringLiteral("tool.pas"), "A\r\nB\r\nC\r\nD\r\n"); });
    EXPECT_EQ(Page()->toPlainText(), QStringLiteral("A\nB\nC\nD\n"));
    EXPECT_EQ(Page()->CursorLine(), 3);
    EXPECT_TRUE(Page()->Saved());
    EXPECT_EQ(StatusMessage(), QStringLiteral("tool.pas was reloaded: it changed on disk"));
    EXPECT_EQ(Window().findChild<QLabel*>(QStringLiteral("FileFormat"))->text(),
              QStringLiteral("GBK · CR LF"));
    EXPECT_TRUE(Recorder.Boxes.empty());
    // Saved untouched, the new content stays.
    Save();
    EXPECT_EQ(Contents(file), "A\r\nB\r\nC\r\nD\r\n");
}

struct EditedCase {
    const char* Name;
    int Reload;     // the answer to reloading
    int Overwrite;  // the answer to saving over the change; 0 when not asked
    std::string Shown;
    std::string Saved;
};

void PrintTo(const EditedCase& c, std::ostream* os) {
    *os << c.Name;
}

class EditedTabTest : public DiskWatchTest, public testing::WithParamInterface<EditedCase> {};

TEST_P(EditedTabTest, AnEditedTabAsksBeforeItDropsTheEditsOrOverwritesTheChange) {
    const EditedCase& c = GetParam();
    const QString file = Put(QStringLiteral("q.pas"), "unit q;\n");
    Start({file});
    Press(Page(), Qt::Key_X);
    std::deque<int> answers{c.Reload};
    if (c.Overwrite != 0) {
        answers.push_back(c.Overwrite);
    }
    const Answers answered(answers);
    OnDisk([&] { Put(QStringLiteral("q.pas"), "unit q;\nend.\n"); });
    EXPECT_EQ(ToAnsi(Page()->toPlainText()), c.Shown);
    Save();
    EXPECT_EQ(Contents(file), c.Saved);
    const std::string path = ToAnsi(file);
    std::vector<std::string> asked{"\"" + path +
                                   "\" has been modified outside the editor.\n\n"
                                   "Reload it and lose the changes made in the editor?"};
    if (c.Overwrite != 0) {
        asked.push_back("\"" + path +
                        "\" has been modified outside the editor since it was read.\n\n"
                        "Overwrite it with the text in the editor?");
    }
    EXPECT_EQ(answered.Asked, asked);
}

INSTANTIATE_TEST_SUITE_P(Answers, EditedTabTest,
                         testing::Values(EditedCase{"ReloadDropsTheEdits", IDYES, 0,
                                                    "unit q;\nend.\n", "unit q;\nend.\n"},
                                         EditedCase{"KeptEditsOverwriteWhenTheUserSaysSo", IDNO,
                                                    IDOK, "xunit q;\n", "xunit q;\n"},
                                         EditedCase{"KeptEditsLeaveTheChangeOnCancel", IDNO,
                                                    IDCANCEL, "xunit q;\n", "unit q;\nend.\n"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A file touched, or written back with the bytes it had (a build tool, a
// checkout of the same version), is no change: the edits stay and saving
// them asks nothing.
TEST_F(DiskWatchTest, AFileRewrittenAsItWasIsNoChangeForAnEditedTab) {
    const QString file = Put(QStringLiteral("q.pas"), "unit q;\n");
    Start({file});
    Press(Page(), Qt::Key_X);
    OnDisk([&] {
        std::filesystem::remove(file.toStdString());
        Put(QStringLiteral("q.pas"), "unit q;\n");
    });
    EXPECT_EQ(Page()->toPlainText(), QStringLiteral("xunit q;\n"));
    Save();
    EXPECT_TRUE(Recorder.Boxes.empty());
    EXPECT_TRUE(Recorder.Errors.empty());
    EXPECT_EQ(Contents(file), "xunit q;\n");
}

// A file that became something the editor does not open is reported once,
// not at every change in its folder.
TEST_F(DiskWatchTest, AFileThatCanNoLongerBeReadIsReportedOnce) {
    const QString file = Put(QStringLiteral("q.pas"), "unit q;\n");
    Start({file});
    OnDisk([&] {
        std::filesystem::remove(file.toStdString());
        ASSERT_EQ(::mkfifo(file.toStdString().c_str(), 0600), 0);
    });
    ASSERT_EQ(Recorder.Errors.size(), 1u);
    EXPECT_NE(Recorder.Errors[0].find("FIFO"), std::string::npos) << Recorder.Errors[0];
    OnDisk([&] { Put(QStringLiteral("other.pas"), "unit other;\n"); });
    EXPECT_EQ(Recorder.Errors.size(), 1u);
    EXPECT_EQ(Page()->toPlainText(), QStringLiteral("unit q;\n"));
}

// Before the window has heard of the change, the save itself finds it.
TEST_F(DiskWatchTest, SavingOverAChangeNotYetSeenAsksFirst) {
    const QString file = Put(QStringLiteral("q.pas"), "unit q;\n");
    Start({file});
    Press(Page(), Qt::Key_X);
    Put(QStringLiteral("q.pas"), "unit other;\n");
    const Answers answered({IDCANCEL});
    EXPECT_FALSE(Window().SavePage(Page()));
    EXPECT_EQ(Contents(file), "unit other;\n");
    ASSERT_EQ(answered.Types.size(), 1u);
    EXPECT_EQ(answered.Types[0], MB_OKCANCEL | MB_ICONWARNING);
}

TEST_F(DiskWatchTest, ARemovedFileMarksItsTabAndSaveWritesItAgain) {
    const QString file = Put(QStringLiteral("gone.pas"), "unit gone;\n");
    Start({file});
    OnDisk([&] { std::filesystem::remove(file.toStdString()); });
    EXPECT_EQ(Window().EditorTabs()->tabText(0), QStringLiteral("gone.pas (deleted)"));
    EXPECT_FALSE(Page()->Saved());
    EXPECT_EQ(StatusMessage(), QStringLiteral("gone.pas was removed from the disk"));
    Save();
    EXPECT_EQ(Contents(file), "unit gone;\n");
    EXPECT_EQ(Window().EditorTabs()->tabText(0), QStringLiteral("gone.pas"));
    EXPECT_TRUE(Page()->Saved());
    EXPECT_TRUE(Recorder.Boxes.empty());
}

// Two windows on one file, as two hosts: a save in one is a change on disk
// for the other.
TEST_F(DiskWatchTest, ASecondWindowsSaveReachesTheFirstAndNeverOverwritesSilently) {
    const QString file = Put(QStringLiteral("shared.pas"), "unit shared;\n");
    Start({file});
    TMainWindow other(QStringLiteral("Other"), false);
    other.OpenFile(file);
    auto* otherPage = other.CurrentPage();
    otherPage->setFocus();
    QTest::keyClicks(otherPage, "a");
    OnDisk([&] { ASSERT_TRUE(other.SavePage(otherPage)); });
    EXPECT_EQ(Page()->toPlainText(), QStringLiteral("aunit shared;\n"));

    Press(Page(), Qt::Key_B);
    const Answers answered({IDNO, IDCANCEL});
    OnDisk([&] {
        otherPage->setFocus();
        QTest::keyClicks(otherPage, "c");
        ASSERT_TRUE(other.SavePage(otherPage));
    });
    EXPECT_EQ(answered.Asked.size(), 1u);
    Save();
    EXPECT_EQ(answered.Asked.size(), 2u);
    EXPECT_EQ(Contents(file), "acunit shared;\n");
}

}  // namespace
