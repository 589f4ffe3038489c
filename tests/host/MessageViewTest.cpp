// The Messages view as experts write to it and as a person uses it: lines
// come through the host's message services, a double-click or Enter leads
// to the file and place a line names, the context menu stops a tool.

#include "host/HostEditor.h"
#include "host/MessageView.h"
#include "platform/winapi/AnsiQString.h"
#include "tests/host/HostWindowFixture.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QDir>
#include <QListView>
#include <QMenu>
#include <QStatusBar>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Stands outside the unnamed namespace because gtest finds it by argument-dependent lookup, which
// searches the namespace of TOTAEditPos itself. Failed cursor checks then print a line and a
// column instead of raw bytes.
static void PrintTo(const TOTAEditPos& pos, std::ostream* os) {
    *os << "line " << pos.Line << ", column " << pos.Col;
}

namespace {

// Four lines, the last without a break.
const std::string kUnit = "unit u;\r\ninterface\r\n  x := 1;\r\nend.";

class MessageViewTest : public HostWindowTest {
protected:
    // Start comes first, as the view and its model belong to the window it makes. With Fatal, a
    // model signal that breaks Qt's rules ends the run at once. The window is shown and active so
    // that clicks and keys reach it.
    void StartHost() {
        Start({});
        Tester = std::make_unique<QAbstractItemModelTester>(
            &View().Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        Window().show();
        QApplication::setActiveWindow(&Window());
    }
    IPtr<IOTAMessageServices> Messages() {
        return Supports<IOTAMessageServices>(Host->Services().AsInterface(), IdeVersion::D2007);
    }
    TMessageView& View() { return *Window().MessageView(); }
    QListView* List() { return View().List(); }
    // The lines as the view shows them, once the event loop had its turn.
    QStringList Lines() {
        // Views hear of new lines in batches once the event loop turns; without this the rows
        // could still be the older ones.
        QCoreApplication::processEvents();
        QStringList lines;
        for (int row = 0; row < List()->model()->rowCount(); ++row) {
            lines << List()->model()->index(row, 0).data().toString();
        }
        return lines;
    }
    // The middle of the row, in the window: clicks go through the window as
    // the mouse gives them, so a double-click is two presses and a right
    // click brings the context menu.
    QPoint PlaceOf(int row) {
        // visualRect is in the viewport's coordinates, while the mouse functions here take places
        // in the window, so the center has to be mapped.
        const QRect rect = List()->visualRect(List()->model()->index(row, 0));
        return List()->viewport()->mapTo(&Window(), rect.center());
    }
    void DoubleClick(int row) {
        QTest::mouseDClick(Window().windowHandle(), Qt::LeftButton, {}, PlaceOf(row));
    }
    void ClickAndEnter(int row) {
        // The click gives the list the focus and makes the row current, so that Return, sent to
        // the focused widget, acts on this row.
        QTest::mouseClick(Window().windowHandle(), Qt::LeftButton, {}, PlaceOf(row));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QMenu* ContextMenu(int row) {
        QTest::mouseClick(Window().windowHandle(), Qt::RightButton, {}, PlaceOf(row));
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    static QAction* Command(QMenu* menu, const QString& text) {
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                return action;
            }
        }
        ADD_FAILURE() << "no command " << text.toStdString();
        return nullptr;
    }

    std::unique_ptr<QAbstractItemModelTester> Tester;
};

TEST_F(MessageViewTest, TheViewIsHiddenUntilTheFirstLineAndThenTheUserDecides) {
    StartHost();
    EXPECT_TRUE(View().isHidden());
    EXPECT_EQ(Window().dockWidgetArea(&View()), Qt::BottomDockWidgetArea);
    EXPECT_EQ(View().windowTitle(), QStringLiteral("消息"));

    Messages()->AddTitleMessage(ToAnsi(QStringLiteral("编译 u.pas")), nullptr);
    // Already visible here, before the test gives the event loop a turn: the first line opens the
    // view by itself.
    EXPECT_TRUE(View().isVisible());
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("编译 u.pas")});

    // Closed by the user, the view stays closed when a new line comes; ShowMessageView brings it
    // back, and the line added meanwhile is there, with the tool's name before its text.
    View().close();
    Messages()->AddToolMessage("", "done", "[fpc]", 0, 0, nullptr);
    EXPECT_TRUE(View().isHidden());
    Messages()->ShowMessageView(nullptr);
    EXPECT_TRUE(View().isVisible());
    EXPECT_EQ(Lines().last(), QStringLiteral("[fpc] done"));
}

struct FollowCase {
    const char* Name;
    const char* File;  // UTF-8, in the test's folder
    bool Relative;
    int Line;
    int Column;
    bool ByEnter;
    TOTAEditPos Cursor;  // {0, 0}: not followed
};

void PrintTo(const FollowCase& c, std::ostream* os) {
    *os << c.Name;
}

// WithParamInterface adds the parameter alone; TestWithParam would bring in testing::Test a second
// time beside the one from MessageViewTest.
class MessageFollowTest : public MessageViewTest, public testing::WithParamInterface<FollowCase> {};

// A relative name is taken against the folder current when the line came,
// not when it is followed.
TEST_P(MessageFollowTest, ALineLeadsToTheFileAndPlaceItNames) {
    const FollowCase& c = GetParam();
    Put(QStringLiteral("u.pas"), kUnit);
    Put(QStringLiteral("单元.pas"), kUnit);
    StartHost();
    const QString path = PathOf(QString::fromUtf8(c.File));
    const std::string fileName = ToAnsi(c.Relative ? QString::fromUtf8(c.File) : path);
    const QString before = QDir::currentPath();
    // The folder is current just while the line is added and the old one is back before the click,
    // so a relative name can be found only if it was made absolute at once.
    QDir::setCurrent(PathOf({}));
    Messages()->AddToolMessage(fileName, "Error: x", "", c.Line, c.Column, nullptr);
    QDir::setCurrent(before);
    Messages()->ShowMessageView(nullptr);

    if (c.ByEnter) {
        ClickAndEnter(0);
    } else {
        DoubleClick(0);
    }
    // A line number of 0 marks a case whose file is missing. The one tab is the scratch page, and
    // the status bar names the full path even when the message had a relative name.
    if (c.Cursor.Line == 0) {
        EXPECT_EQ(Window().EditorTabs()->count(), 1);
        EXPECT_EQ(Window().statusBar()->currentMessage(), path + QStringLiteral(" was not found"));
        return;
    }
    ASSERT_EQ(Window().FilePage(), Page());
    EXPECT_EQ(Page()->FileName(), ToAnsi(path));
    EXPECT_EQ(HostEditor::TopView(IdeVersion::D2007, &Window())->GetCursorPos(), c.Cursor);
    EXPECT_TRUE(Page()->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MessageFollowTest,
    testing::Values(FollowCase{"DoubleClick", "u.pas", false, 3, 5, false, {5, 3}},
                    FollowCase{"Enter", "u.pas", false, 2, 3, true, {3, 2}},
                    FollowCase{"RelativeName", "u.pas", true, 3, 3, false, {3, 3}},
                    FollowCase{"ChineseName", "单元.pas", false, 1, 6, true, {6, 1}},
                    FollowCase{"LinePastTheEnd", "u.pas", false, 99, 3, false, {3, 4}},
                    FollowCase{"NoColumn", "u.pas", false, 3, 0, true, {1, 3}},
                    FollowCase{"MissingFile", "missing.pas", false, 1, 1, false, {0, 0}},
                    FollowCase{"MissingRelativeFile", "missing.pas", true, 1, 1, true, {0, 0}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Ended is a procedure that was set and then replaced by an empty one, which has to look to the
// menu like None.
enum class Stop { None, Set, Ended };

struct MenuCase {
    const char* Name;
    Stop Procedure;
    // Counted over enabled commands. With Stop enabled, 1, 2 and 3 presses reach Stop, Copy and
    // Clear; with Stop disabled the first press lands on Copy already, so NoProcedureNoStop
    // expects the copied line after 1.
    int Downs;  // presses of Down before Enter
    bool Enabled;
    int Stops;
    QString Copied;
    int LinesLeft;
};

void PrintTo(const MenuCase& c, std::ostream* os) {
    *os << c.Name;
}

class MessageMenuTest : public MessageViewTest, public testing::WithParamInterface<MenuCase> {};

// Driven with keys, as a person does: a disabled command is passed over.
TEST_P(MessageMenuTest, TheContextMenuStopsTheLinesToolCopiesOrClears) {
    const MenuCase& c = GetParam();
    StartHost();
    int stops = 0;
    const IPtr<IOTAMessageGroup> group = Messages()->AddMessageGroup("fpc");
    if (c.Procedure != Stop::None) {
        group->SetStopProc([&stops] { ++stops; });
    }
    if (c.Procedure == Stop::Ended) {
        group->SetStopProc({});
    }
    Messages()->AddTitleMessage("fpc u.pas", group.get());
    Messages()->AddToolMessage("u.pas", "Compiling", "[fpc]", 0, 0, group.get());
    Messages()->ShowMessageView(group.get());
    // Emptied so that an empty clipboard at the end proves nothing was copied, as the Stop and
    // Clear cases expect.
    QGuiApplication::clipboard()->clear();

    QMenu* menu = ContextMenu(1);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Command(menu, QStringLiteral("停止"))->isEnabled(), c.Enabled);
    for (int down = 0; down < c.Downs; ++down) {
        QTest::keyClick(menu, Qt::Key_Down);
    }
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(stops, c.Stops);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), c.Copied);
    EXPECT_EQ(Lines().size(), c.LinesLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, MessageMenuTest,
    testing::Values(MenuCase{"StopCallsTheGroupsProcedure", Stop::Set, 1, true, 1, {}, 2},
                    MenuCase{"NoProcedureNoStop", Stop::None, 1, false, 0,
                             QStringLiteral("[fpc] Compiling"), 2},
                    MenuCase{"AnEndedToolHasNoStop", Stop::Ended, 1, false, 0,
                             QStringLiteral("[fpc] Compiling"), 2},
                    MenuCase{"CopyTakesTheLine", Stop::Set, 2, true, 0,
                             QStringLiteral("[fpc] Compiling"), 2},
                    MenuCase{"ClearTakesEveryLine", Stop::Set, 3, true, 0, {}, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MessageViewTest, ClearingAGroupLeavesTheOthersLines) {
    StartHost();
    const IPtr<IOTAMessageGroup> first = Messages()->AddMessageGroup("first");
    const IPtr<IOTAMessageGroup> second = Messages()->AddMessageGroup("second");
    // The groups' lines are mixed, with a lone line of first and two in a row, so the removal must
    // take rows from several places: a1, b1, own, a2, a3, b2 becomes b1, own, b2.
    for (const auto& [text, group] :
         std::vector<std::pair<std::string, IOTAMessageGroup*>>{{"a1", first.get()},
                                                                {"b1", second.get()},
                                                                {"own", nullptr},
                                                                {"a2", first.get()},
                                                                {"a3", first.get()},
                                                                {"b2", second.get()}}) {
        Messages()->AddToolMessage("", text, "", 0, 0, group);
    }
    Messages()->ClearToolMessages(first.get());
    EXPECT_EQ(Lines(),
              (QStringList{QStringLiteral("b1"), QStringLiteral("own"), QStringLiteral("b2")}));
    Messages()->ShowMessageView(second.get());
    // A null group means every line, those of no group included.
    Messages()->ClearToolMessages(nullptr);
    EXPECT_TRUE(Lines().isEmpty());
}

TEST_F(MessageViewTest, ShowingTheViewBringsTheGroupsLastLineIntoSight) {
    StartHost();
    const IPtr<IOTAMessageGroup> first = Messages()->AddMessageGroup("first");
    const IPtr<IOTAMessageGroup> second = Messages()->AddMessageGroup("second");
    // First fills rows 0 to 199 and second rows 200 to 399, so 199 and 399 are the groups' last
    // lines.
    for (IOTAMessageGroup* group : {first.get(), second.get()}) {
        for (int line = 0; line < 200; ++line) {
            Messages()->AddToolMessage("", group->GetGroupName(), "", 0, 0, group);
        }
    }
    const auto inSight = [this](int row) {
        return List()->viewport()->rect().contains(
            List()->visualRect(List()->model()->index(row, 0)));
    };
    // The test gives the event loop no turn before it looks, so ShowMessageView itself has to
    // bring the waiting lines into the list before it scrolls.
    Messages()->ShowMessageView(first.get());
    EXPECT_TRUE(inSight(199));
    EXPECT_FALSE(inSight(399));
    Messages()->ShowMessageView(nullptr);
    EXPECT_TRUE(inSight(399));
}

// The stop procedure is the expert's code: it must go when the expert lets
// its group go, though the group's lines stay.
TEST_F(MessageViewTest, AGroupTheExpertReleasedLeavesItsLinesWithoutStop) {
    StartHost();
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> held = token;
    {
        const IPtr<IOTAMessageGroup> group = Messages()->AddMessageGroup("tool");
        // The move leaves the procedure as the only owner of the token, so held expires exactly
        // when the procedure is destroyed. The block's end then drops the test's one pointer to
        // the group.
        group->SetStopProc([token = std::move(token)] {});
        EXPECT_EQ(group->GetGroupName(), "tool");
        Messages()->AddToolMessage("", "running", "", 0, 0, group.get());
    }
    EXPECT_TRUE(held.expired());
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("running")});
    QMenu* menu = ContextMenu(0);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(Command(menu, QStringLiteral("停止"))->isEnabled());
    menu->close();
}

TEST_F(MessageViewTest, OpenFileOpensOrShowsATabAndSaysWhenItCannot) {
    const QString unit = Put(QStringLiteral("u.pas"), kUnit);
    StartHost();
    const IPtr<IOTAActionServices> actions =
        Supports<IOTAActionServices>(Host->Services().AsInterface(), IdeVersion::D2007);
    ASSERT_TRUE(actions);
    // The order counts: unit opens a new tab, the missing file and the folder fail, and the second
    // unit finds its tab. That leaves two tabs, the scratch page and u.pas.
    const std::pair<QString, bool> cases[] = {{unit, true},
                                              {PathOf(QStringLiteral("missing.pas")), false},
                                              {PathOf({}), false},
                                              {unit, true}};
    for (const auto& [path, opens] : cases) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(actions->OpenFile(ToAnsi(path)), opens);
    }
    EXPECT_EQ(Window().EditorTabs()->count(), 2);
    EXPECT_EQ(Page()->FileName(), ToAnsi(unit));
    EXPECT_TRUE(Recorder.Errors.empty());
}

}  // namespace
