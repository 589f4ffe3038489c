// The translator window through its widgets, with its monitor probing a
// loopback server.

#include "addin/translate/LsCheckInternet.h"
#include "addin/translate/LsFrmTranslate.h"
#include "addin/translate/LsGoogleTranslate.h"
#include "addin/translate/LsTranslateSettings.h"
#include "addin/translate/ResultBox.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/StatusBar.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/CodePage.h"
#include "platform/winapi/Registry.h"
#include "support/EventWait.h"
#include "support/LoopbackPort.h"
#include "support/MessageBoxRecorder.h"
#include "support/ProbeServer.h"
#include "support/ScopedEnv.h"
#include "support/TempHive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest/QTest>

#include <memory>

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kBound(8000);
constexpr int kEnglish = 22;
constexpr int kSimplifiedChinese = 15;

class FormTranslateTest : public testing::Test {
protected:
    ~FormTranslateTest() override { CloseWindows(); }

    // Before the servers go: one with a connection open waits for it.
    void CloseWindows() {
        for (const QPointer<TFormTranslate>& window : Windows) {
            if (window) {
                window->close();
            }
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(LsCheckInternet::WaitForWorkers(milliseconds(5000)));
    }

    // A shown, active window whose monitor probes `url`.
    TFormTranslate* Open(const std::string& url) {
        ScopedEnv address("LS_PROBE_ADDRESS", url.c_str());
        auto* window = new TFormTranslate();
        Windows.emplace_back(window);
        window->show();
        QApplication::setActiveWindow(window);
        return window;
    }
    TFormTranslate* Open() { return Open(Server->Url()); }

    static QString Panel(const TFormTranslate& window) {
        return window.StatusBar1->Panel(0)->text();
    }
    static bool WaitForPanel(const TFormTranslate& window, const char* text) {
        return RunEventsUntil([&] { return Panel(window) == FromAnsi(text); }, kBound);
    }
    static std::vector<bool> ButtonsEnabled(const TFormTranslate& window) {
        return {window.Button1->isEnabled(), window.Button2->isEnabled(),
                window.Button3->isEnabled()};
    }
    static std::pair<int, int> Selection(const TFormTranslate& window) {
        return {window.ComboBox1->currentIndex(), window.ComboBox2->currentIndex()};
    }
    static std::pair<int, int> ClientLanguages(const TFormTranslate& window) {
        return {window.Client()->FromLanguage(), window.Client()->ToLanguage()};
    }
    // Runs the event loop until the window's request has been answered.
    static bool WaitForAnswer(const TFormTranslate& window) {
        return RunEventsUntil([&] { return !window.Busy(); }, kBound);
    }

    // Loopback never goes through a proxy of the machine running the tests.
    ScopedEnv NoProxy{"no_proxy", "127.0.0.1"};
    // No choice of the user's reaches the windows.
    TempHive Hive;
    std::unique_ptr<ProbeServer> Server = std::make_unique<ProbeServer>();
    std::vector<QPointer<TFormTranslate>> Windows;
};

TEST_F(FormTranslateTest, ANewWindowIsAsDesignedUntilItsFirstProbeResult) {
    TFormTranslate& window = *Open();
    EXPECT_EQ(window.windowTitle(), FromAnsi("岚山Google翻译器"));
    EXPECT_EQ(window.frameGeometry(), QRect(216, 103, 547, 377));
    // The edit boxes and the status bar span the inside of the frame.
    const int width = window.width();
    const int statusTop = window.height() - 19;
    // The language boxes are as wide as their longest names need, at least
    // as designed; what follows them in the row moves along.
    const int wider1 = window.ComboBox1->width() - 88;
    const int wider2 = window.ComboBox2->width() - 105;
    EXPECT_GE(wider1, 0);
    EXPECT_GE(wider2, 0);
    struct Place {
        QWidget* Control;
        QRect Geometry;
        const char* Text;
    };
    const Place places[] = {
        {window.Memo1, {0, 0, width, 137}, nullptr},
        {window.Label1, {6, 145, 19, 13}, "从"},
        {window.ComboBox1, {25, 142, 88 + wider1, 21}, nullptr},
        {window.Label2, {119 + wider1, 145, 49, 13}, "翻译成"},
        {window.ComboBox2, {168 + wider1, 142, 105 + wider2, 21}, nullptr},
        {window.Button3, {279 + wider1 + wider2, 140, 58, 22}, "交换语言"},
        {window.Button2, {416, 140, 58, 22}, "检查语言"},
        {window.Button1, {480, 139, 55, 22}, "翻译"},
        {window.Memo2, {0, statusTop - 156, width, 156}, nullptr},
        {window.StatusBar1, {0, statusTop, width, 19}, nullptr},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.Control->objectName().toStdString());
        EXPECT_EQ(place.Control->geometry(), place.Geometry);
        if (place.Text) {
            const QString text = place.Control->property("text").toString();
            EXPECT_EQ(text, FromAnsi(place.Text));
        }
    }
    EXPECT_EQ(window.StatusBar1->PanelCount(), 1);
    // Designed 100 pixels wide, the one panel stretches to the edge.
    EXPECT_GE(window.StatusBar1->Panel(0)->width(), window.StatusBar1->width() - 8);
    EXPECT_EQ(window.StatusBar1->Panel(0)->alignment(), Qt::AlignCenter);
    EXPECT_EQ(Panel(window), FromAnsi("网络断开状态"));
    EXPECT_EQ(ButtonsEnabled(window), std::vector<bool>(3, true));

    for (QComboBox* box : {window.ComboBox1, window.ComboBox2}) {
        ASSERT_EQ(box->count(), 89);
        EXPECT_EQ(box->itemText(69), FromAnsi("信德文"));
        EXPECT_EQ(box->itemText(70), FromAnsi("信德文"));
        EXPECT_EQ(box->itemText(83), FromAnsi("乌克兰文"));
        EXPECT_EQ(box->itemText(88), FromAnsi("乌克兰文"));
    }
    EXPECT_EQ(window.ComboBox1->currentText(), FromAnsi("英文"));
    EXPECT_EQ(window.ComboBox2->currentText(), FromAnsi("中文(简体)"));
    EXPECT_EQ(ClientLanguages(window), std::make_pair(kEnglish, kSimplifiedChinese));

    const QWidget* const tabOrder[] = {window.Button1, window.ComboBox1, window.ComboBox2,
                                       window.Memo1,   window.Memo2,     window.Button2,
                                       window.Button3, window.Button1};
    EXPECT_EQ(QApplication::focusWidget(), tabOrder[0]);
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), tabOrder[i]) << i;
    }

    ASSERT_TRUE(WaitForPanel(window, "网络已经连接"));
    EXPECT_EQ(ButtonsEnabled(window), std::vector<bool>(3, true));
}

// Offline, translation waits for the service; detection (CLD2) and the swap
// need none.
TEST_F(FormTranslateTest, OfflineOnlyTranslationIsDisabledAndTheLanguagesCanStillBeChosen) {
    const LoopbackPort refusing(LoopbackPort::Refusing);
    TFormTranslate& window = *Open(refusing.Address() + "/");
    ASSERT_TRUE(WaitForPanel(window, "网络已经断开，无法获取翻译信息"));
    EXPECT_EQ(ButtonsEnabled(window), (std::vector<bool>{false, true, true}));
    QTest::keyClick(window.ComboBox1, Qt::Key_Down);
    QTest::keyClick(window.ComboBox2, Qt::Key_Up);
    EXPECT_EQ(Selection(window), std::make_pair(kEnglish + 1, kSimplifiedChinese - 1));
    EXPECT_EQ(ClientLanguages(window), Selection(window));
    EXPECT_TRUE(window.Memo1->isEnabled());
    EXPECT_TRUE(window.Memo2->isEnabled());
}

TEST_F(FormTranslateTest, OfflineCld2StillTellsTheLanguage) {
    const LoopbackPort refusing(LoopbackPort::Refusing);
    TFormTranslate& window = *Open(refusing.Address() + "/");
    ASSERT_TRUE(WaitForPanel(window, "网络已经断开，无法获取翻译信息"));
    window.Memo1->SetWholeText(
        QStringLiteral(u"¿Dónde está el niño? Está en la casa de su abuela."));
    QTest::mouseClick(window.Button2, Qt::LeftButton);
    ASSERT_TRUE(WaitForAnswer(window));
    EXPECT_EQ(window.Memo2->Text(), "西班牙文") << Panel(window).toStdString();
}

// The translator's own engine down: the status names it, not the network.
TEST_F(FormTranslateTest, WithTheEngineDownTheStatusNamesTheEngine) {
    const LoopbackPort refusing(LoopbackPort::Refusing);
    const ScopedEnv api("LS_SERVICE_API", "apertium");
    const ScopedEnv address("LS_SERVICE_ADDRESS", refusing.Address().c_str());
    TFormTranslate& window = *Open(refusing.Address() + "/");
    ASSERT_TRUE(WaitForPanel(window, "翻译引擎没有运行：暂时不能翻译，仍可检查语言"));
    EXPECT_EQ(ButtonsEnabled(window), (std::vector<bool>{false, true, true}));
}

TEST_F(FormTranslateTest, SwappingTwiceRestoresTheLanguagesAndLeavesTheTexts) {
    TFormTranslate& window = *Open();
    window.Memo1->SetText("source");
    window.Memo2->SetText("result");
    QTest::mouseClick(window.Button3, Qt::LeftButton);
    EXPECT_EQ(Selection(window), std::make_pair(kSimplifiedChinese, kEnglish));
    EXPECT_EQ(ClientLanguages(window), Selection(window));
    QTest::mouseClick(window.Button3, Qt::LeftButton);
    EXPECT_EQ(Selection(window), std::make_pair(kEnglish, kSimplifiedChinese));
    EXPECT_EQ(ClientLanguages(window), Selection(window));
    EXPECT_EQ(window.Memo1->Text(), "source");
    EXPECT_EQ(window.Memo2->Text(), "result");
}

TEST_F(FormTranslateTest, WithTheSameLanguageTwiceTranslateCopiesTheText) {
    TFormTranslate& window = *Open();
    for (int row = kSimplifiedChinese; row < kEnglish; ++row) {
        QTest::keyClick(window.ComboBox2, Qt::Key_Down);
    }
    ASSERT_EQ(ClientLanguages(window), std::make_pair(kEnglish, kEnglish));
    window.Memo2->SetText("old");
    window.Memo1->setFocus();
    QTest::keyClicks(window.Memo1, QStringLiteral("hello"));
    QTest::keyClick(window.Memo1, Qt::Key_Return);
    QTest::keyClicks(window.Memo1, QStringLiteral("world"));
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    ASSERT_TRUE(WaitForAnswer(window));
    EXPECT_EQ(window.Memo2->Text(), "hello\r\nworld");
}

TEST_F(FormTranslateTest, ClosingOneWindowLeavesTheOtherWorkingWithItsOwnMonitor) {
    TFormTranslate& first = *Open();
    TFormTranslate& second = *Open();
    ASSERT_NE(first.Monitor(), second.Monitor());
    ASSERT_NE(first.Client(), second.Client());
    ASSERT_TRUE(WaitForPanel(second, "网络已经连接"));
    QTest::mouseClick(first.Button3, Qt::LeftButton);
    EXPECT_EQ(Selection(second), std::make_pair(kEnglish, kSimplifiedChinese));

    first.close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Windows[0]);
    ASSERT_TRUE(Windows[1]);
    EXPECT_TRUE(second.Monitor()->Enabled());
    second.Monitor()->SetInterval(1000);
    Server.reset();
    ASSERT_TRUE(WaitForPanel(second, "网络已经断开，无法获取翻译信息"));
    EXPECT_EQ(ButtonsEnabled(second), (std::vector<bool>{false, true, true}));
}

// Every name shows whole in both language boxes.
TEST_F(FormTranslateTest, TheLanguageBoxesShowEveryNameWhole) {
    TFormTranslate& window = *Open();
    for (QComboBox* box : {window.ComboBox1, window.ComboBox2}) {
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = false;
        const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxEditField, box);
        for (int row = 0; row < box->count(); ++row) {
            EXPECT_LE(box->fontMetrics().horizontalAdvance(box->itemText(row)), field.width())
                << box->objectName().toStdString() << " " << row;
        }
    }
}

// The designed size is the least; larger, the edit boxes share the extra
// height, and no control covers another or leaves the window.
TEST_F(FormTranslateTest, ResizedNoControlCoversAnother) {
    TFormTranslate& window = *Open();
    const QSize designed = window.size();
    EXPECT_EQ(window.minimumSize(), designed);
    for (const QSize size : {QSize(300, 200), designed, QSize(1000, 700)}) {
        window.resize(size);
        QApplication::sendPostedEvents();
        const QSize shown = size.expandedTo(designed);
        ASSERT_EQ(window.size(), shown);
        const QWidget* const controls[] = {window.Memo1,   window.Label1,    window.ComboBox1,
                                           window.Label2,  window.ComboBox2, window.Button3,
                                           window.Button4, window.Button2,   window.Button1,
                                           window.Memo2,   window.StatusBar1};
        for (const QWidget* control : controls) {
            SCOPED_TRACE(control->objectName().toStdString());
            EXPECT_TRUE(window.rect().contains(control->geometry()));
            for (const QWidget* other : controls) {
                if (other != control) {
                    EXPECT_FALSE(control->geometry().intersects(other->geometry()))
                        << other->objectName().toStdString();
                }
            }
        }
        const int extra = shown.height() - designed.height();
        EXPECT_EQ(window.Memo1->height() + window.Memo2->height(), 137 + 156 + extra);
        EXPECT_LE(std::abs(window.Memo1->height() - 137 - (window.Memo2->height() - 156)), 1);
    }
}

// A new window starts with the languages the user chose last, in any
// window; rows the table lacks leave the designed ones.
TEST_F(FormTranslateTest, ANewWindowStartsWithTheLastChosenLanguages) {
    TFormTranslate& first = *Open();
    QTest::keyClick(first.ComboBox1, Qt::Key_Down);
    QTest::keyClick(first.ComboBox2, Qt::Key_Up);
    first.close();
    const TFormTranslate& second = *Open();
    EXPECT_EQ(Selection(second), std::make_pair(kEnglish + 1, kSimplifiedChinese - 1));
    EXPECT_EQ(ClientLanguages(second), Selection(second));

    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(LsTranslateSettings::RegistryKey, false));
    registry.WriteString(LsTranslateSettings::FromLanguageValue, "89");
    registry.WriteString(LsTranslateSettings::ToLanguageValue, "zh");
    EXPECT_EQ(Selection(*Open()), std::make_pair(kEnglish, kSimplifiedChinese));
}

// A second window opens below and to the right of the first, not on it.
TEST_F(FormTranslateTest, ASecondWindowDoesNotCoverTheFirst) {
    const TFormTranslate& first = *Open();
    const TFormTranslate& second = *Open();
    EXPECT_GT(second.y(), first.y());
    EXPECT_GE(second.x(), first.x());
}

// The service of the window's client: the web service's form on loopback.
class FormTranslateServiceTest : public FormTranslateTest {
protected:
    static constexpr const char* TranslatePath = "/ajax/services/language/translate";

    void Answer(const std::string& utf8) {
        Service.Answer(TranslatePath,
                       {R"({"responseData": {"translatedText": ")" + utf8 + R"("}})"});
    }
    // Types the text into the source box as a person does, and translates.
    void TypeAndTranslate(TFormTranslate& window, const QString& text) {
        TypeAndTranslateNoWait(window, text);
        ASSERT_TRUE(WaitForAnswer(window));
    }
    void TypeAndTranslateNoWait(TFormTranslate& window, const QString& text) {
        window.Memo1->setFocus();
        // Key by key with the character each gives, as a keyboard layout of
        // the language would (keyClicks knows ASCII keys alone).
        for (const QChar character : text) {
            QTest::sendKeyEvent(QTest::Click, window.Memo1, Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
        }
        QTest::mouseClick(window.Button1, Qt::LeftButton);
    }

    ~FormTranslateServiceTest() override { CloseWindows(); }

    LoopbackServer Service;
    ScopedEnv Address{"LS_SERVICE_ADDRESS", Service.Address().c_str()};
    ScopedEnv Api{"LS_SERVICE_API", nullptr};
    MessageBoxRecorder Recorder;
};

TEST_F(FormTranslateServiceTest, WhatThePersonTypesGoesOutAsUtf8AndTheAnswerShowsAsSent) {
    TFormTranslate& window = *Open();
    // "the boy is small" and "El niño es pequeño".
    Answer("El ni\xC3\xB1o es peque\xC3\xB1o");
    TypeAndTranslate(window, QStringLiteral(u"¿Dónde está el niño?"));
    EXPECT_EQ(window.Memo2->WholeText(), QStringLiteral(u"El niño es pequeño"));
    ASSERT_EQ(Service.RequestCount(), 1u);
    EXPECT_EQ(
        Service.Requests()[0].Target,
        std::string(TranslatePath) +
            "?v=1.0&q=%C2%BF%44%C3%B3%6E%64%65%20%65%73%74%C3%A1%20%65%6C%20%6E%69%C3%B1%6F%3F"
            "&langpair=en%7Czh-CN");
    EXPECT_TRUE(Recorder.Errors.empty());
}

// Laying out megabytes would hold the IDE: an answer past the request's
// limit or the result box's is not shown; the window says so in Chinese and
// clears the result box, which would otherwise show an older, unrelated
// result.
TEST_F(FormTranslateServiceTest, AnAnswerTooLargeClearsTheResultAndSaysWhy) {
    TFormTranslate& window = *Open();
    const struct {
        std::string Text;
        const char* Said;
    } cases[] = {{std::string(TFormTranslate::MaxResultBytes + 1, 'a'), "译文太长"},
                 {std::string(50 << 20, 'a'), "没有给出可用的回答"}};
    for (const auto& c : cases) {
        window.Memo2->SetText("old");
        Answer(c.Text);
        TypeAndTranslate(window, QStringLiteral("hello"));
        EXPECT_THAT(Panel(window).toStdString(), testing::HasSubstr(CodePage::AnsiToUtf8(c.Said)))
            << c.Text.size();
        EXPECT_EQ(window.Memo2->Text(), "") << c.Text.size();
    }
    EXPECT_TRUE(Recorder.Errors.empty());
    Answer(std::string(TFormTranslate::MaxResultBytes, 'a'));
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    ASSERT_TRUE(WaitForAnswer(window));
    EXPECT_EQ(window.ResultText().size(), TFormTranslate::MaxResultBytes);
}

// A line of an answer is laid out whole: the box shows a long one broken,
// each piece a block of its own, and the answer itself stays as it came,
// until the person edits the box.
TEST_F(FormTranslateServiceTest, ALongLineIsShownBrokenAndKeptWhole) {
    TFormTranslate& window = *Open();
    QString answer;
    for (int i = 0; answer.size() < 5 * TFormTranslate::ShownLineChars; ++i) {
        answer += i % 7 == 0 ? QStringLiteral("\U0001F600") : QStringLiteral("中x");
    }
    answer += QStringLiteral("\nshort\n");
    Answer(QString(answer).replace(QLatin1Char('\n'), QStringLiteral("\\n")).toStdString());
    TypeAndTranslate(window, QStringLiteral("hello"));
    ASSERT_TRUE(WaitForAnswer(window));
    EXPECT_EQ(window.ResultText(), answer);
    const QTextDocument& shown = *window.Memo2->document();
    EXPECT_GT(shown.blockCount(), 5);
    for (QTextBlock block = shown.begin(); block.isValid(); block = block.next()) {
        EXPECT_LE(block.text().size(), TFormTranslate::ShownLineChars + 1);
        EXPECT_FALSE(block.text().startsWith(QChar(0xDE00)));
    }
    EXPECT_EQ(window.Memo2->toPlainText().remove(QLatin1Char('\n')),
              QString(answer).remove(QLatin1Char('\n')));
    // The box's breaks stay in the box: copied, the text is the answer.
    window.Memo2->setFocus();
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(window.Memo2, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window.Memo2, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), answer);
    // Part of it, from past its first character (an emoji, two units) to the end.
    QTest::keyClick(window.Memo2, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(window.Memo2, Qt::Key_Right);
    QTest::keyClick(window.Memo2, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(window.Memo2, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), answer.mid(2));
    // Edited, the answer is what the person made of it, without the box's breaks.
    QTest::keyClick(window.Memo2, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(window.Memo2, QStringLiteral("!"));
    EXPECT_EQ(window.ResultText(), answer + QStringLiteral("!"));
    QTest::keyClick(window.Memo2, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(window.Memo2, Qt::Key_Return);
    EXPECT_EQ(window.ResultText(), QStringLiteral("\n") + answer + QStringLiteral("!"));
}

// A paragraph separator in an answer begins a block of the box too; the
// box's own breaks after it are still told from the answer's.
TEST_F(FormTranslateServiceTest, ABreakOfAnotherKindKeepsTheBoxsBreaksApart) {
    TFormTranslate& window = *Open();
    const QString line(3 * TFormTranslate::ShownLineChars, QLatin1Char('x'));
    const QString answer = QStringLiteral("a\u2029b\n") + line;
    Answer(QString(answer).replace(QLatin1Char('\n'), QStringLiteral("\\n")).toStdString());
    TypeAndTranslate(window, QStringLiteral("hello"));
    ASSERT_TRUE(WaitForAnswer(window));
    window.Memo2->setFocus();
    QTest::keyClick(window.Memo2, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(window.Memo2, QStringLiteral("!"));
    EXPECT_EQ(window.ResultText(), QStringLiteral("a\nb\n") + line + QStringLiteral("!"));
}

// A click before the monitor has seen the service go: the error says, in
// Chinese, which service failed and what to try, and the old result goes.
TEST_F(FormTranslateServiceTest, AFailedRequestSaysWhichServiceAndWhatToTry) {
    const LoopbackPort refusing(LoopbackPort::Refusing);
    const ScopedEnv address("LS_SERVICE_ADDRESS", refusing.Address().c_str());
    TFormTranslate& window = *Open();
    window.Memo2->SetText("old");
    TypeAndTranslate(window, QStringLiteral("hello"));
    EXPECT_EQ(Panel(window), FromAnsi("翻译服务 " + refusing.Address().substr(7) +
                                      " 没有给出可用的回答：请确认它正在运行，然后再试。"));
    EXPECT_EQ(window.Memo2->Text(), "");
    EXPECT_TRUE(Recorder.Errors.empty());
}

// Apertium's engine on loopback, listing the pairs of eng-spa and fr-es.
class FormTranslatePairsTest : public FormTranslateTest {
protected:
    FormTranslatePairsTest() {
        Server->Answer("/listPairs", {R"({"responseData": [
            {"sourceLanguage": "eng", "targetLanguage": "spa"},
            {"sourceLanguage": "spa", "targetLanguage": "eng"},
            {"sourceLanguage": "fra", "targetLanguage": "spa"},
            {"sourceLanguage": "spa", "targetLanguage": "fra"}]})"});
        Server->Answer("/translate", {R"({"responseData": {"translatedText": "hola"}})"});
    }
    TFormTranslate& OpenEngine() {
        TFormTranslate& window = *Open(Server->Url("/listPairs"));
        const int spanish = LsGoogleTranslate::IndexOfName("西班牙文");
        EXPECT_TRUE(RunEventsUntil(
            [&] { return window.ComboBox2->itemData(spanish, Qt::ToolTipRole).isValid(); },
            kBound));
        return window;
    }
    // The bodies of the translation requests, in order.
    std::vector<std::string> Translations() const {
        std::vector<std::string> bodies;
        for (const RecordedRequest& request : Server->Requests()) {
            if (request.Path == "/translate") {
                bodies.push_back(request.Body);
            }
        }
        return bodies;
    }
    static void ChooseTarget(TFormTranslate& window, int row) {
        while (window.ComboBox2->currentIndex() != row) {
            QTest::keyClick(window.ComboBox2,
                            window.ComboBox2->currentIndex() < row ? Qt::Key_Down : Qt::Key_Up);
        }
    }

    ScopedEnv Api{"LS_SERVICE_API", "apertium"};
    ScopedEnv Address{"LS_SERVICE_ADDRESS", Server->Address().c_str()};
};

struct MarkCase {
    const char* Language;
    QVariant Colour;
    const char* Tip;
};

// The names and their order stay; the colour and the tip tell what the
// engine reaches from English, and change with the source.
TEST_F(FormTranslatePairsTest, TheTargetListMarksWhatTheEngineReachesFromTheSource) {
    TFormTranslate& window = OpenEngine();
    const MarkCase cases[] = {
        {"西班牙文", QVariant(), "可以直接翻译"},
        {"法文", QColor(Qt::darkBlue), "经由西班牙文分两步翻译"},
        {"德文", QColor(Qt::gray), "翻译引擎不能从所选语言翻译成这种语言"},
        {"英文", QVariant(), nullptr},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.Language);
        const int row = LsGoogleTranslate::IndexOfName(c.Language);
        EXPECT_EQ(window.ComboBox2->itemText(row), FromAnsi(c.Language));
        EXPECT_EQ(window.ComboBox2->itemData(row, Qt::ForegroundRole), c.Colour);
        EXPECT_EQ(window.ComboBox2->itemData(row, Qt::ToolTipRole),
                  c.Tip ? QVariant(FromAnsi(c.Tip)) : QVariant());
    }
    ASSERT_EQ(window.ComboBox2->count(), 89);
    QTest::mouseClick(window.Button3, Qt::LeftButton);
    EXPECT_EQ(
        window.ComboBox2->itemData(LsGoogleTranslate::IndexOfName("西班牙文"), Qt::ForegroundRole),
        QVariant(QColor(Qt::gray)));
}

// English to French goes through Spanish, and the status bar says so; a pair
// nobody reaches goes as it is and gives the fixed text.
TEST_F(FormTranslatePairsTest, ALanguageReachedThroughAThirdIsTranslatedInTwoSteps) {
    TFormTranslate& window = OpenEngine();
    ChooseTarget(window, LsGoogleTranslate::IndexOfName("法文"));
    window.Memo1->setFocus();
    QTest::keyClicks(window.Memo1, QStringLiteral("hi"));
    QTest::keyClick(window.Memo1, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(WaitForAnswer(window));
    EXPECT_EQ(window.Memo2->Text(), "hola");
    EXPECT_EQ(Panel(window), FromAnsi("引擎没有这一对语言：已经由西班牙文分两步翻译"));
    EXPECT_EQ(Translations(), (std::vector<std::string>{"q=%68%69&langpair=eng%7Cspa",
                                                        "q=%68%6F%6C%61&langpair=spa%7Cfra"}));

    Server->Answer("/translate", {R"({"status": "error", "code": 400})", "application/json", 400});
    ChooseTarget(window, LsGoogleTranslate::IndexOfName("德文"));
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    ASSERT_TRUE(WaitForAnswer(window));
    EXPECT_EQ(window.Memo2->Text(), "暂时未提供本语言的翻译");
    EXPECT_EQ(Translations().size(), 3u);
    EXPECT_EQ(Translations().back(), "q=%68%69&langpair=eng%7Cdeu");
}

// How a person stops a request that the service holds.
struct CancelWay {
    const char* Name;
    void (*Cancel)(TFormTranslate& window);
};

class FormTranslateCancelTest : public FormTranslateServiceTest,
                                public testing::WithParamInterface<CancelWay> {};

// While the service holds the answer, the IDE's editor takes keys and the
// window shows that it works; the person's way of cancelling gives the
// window back at once, and the late answer never shows.
TEST_P(FormTranslateCancelTest, TheIdeTakesKeysDuringARequestAndCancelEndsIt) {
    TFormTranslate& window = *Open();
    ASSERT_TRUE(WaitForPanel(window, "网络已经连接"));
    TMemo editor;
    editor.show();
    Answer("late");
    Service.Hold();
    window.Memo2->SetText("old");
    TypeAndTranslateNoWait(window, QStringLiteral("hello"));
    ASSERT_TRUE(Service.AwaitRequests(1, kBound));
    EXPECT_TRUE(window.Busy());
    EXPECT_EQ(window.Button1->text(), FromAnsi("取消"));
    EXPECT_TRUE(window.Button1->isEnabled());
    EXPECT_EQ(window.cursor().shape(), Qt::BusyCursor);
    EXPECT_EQ(editor.viewport()->cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(Panel(window), FromAnsi("正在翻译，按 Esc 取消"));

    QApplication::setActiveWindow(&editor);
    editor.setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("begin end;"));
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("begin end;"));

    QApplication::setActiveWindow(&window);
    GetParam().Cancel(window);
    if (!Windows[0]) {
        Service.Release();
        return;
    }
    EXPECT_FALSE(window.Busy());
    EXPECT_EQ(window.Button1->text(), FromAnsi("翻译"));
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(Panel(window), FromAnsi("网络已经连接"));
    EXPECT_EQ(window.Memo2->Text(), "old");
    Service.Release();
    Answer("new");
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    ASSERT_TRUE(WaitForAnswer(window));
    EXPECT_EQ(window.Memo2->Text(), "new");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FormTranslateCancelTest,
    testing::Values(CancelWay{"Escape",
                              [](TFormTranslate& window) {
                                  window.Memo1->setFocus();
                                  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                              }},
                    CancelWay{"CancelButton",
                              [](TFormTranslate& window) {
                                  QTest::mouseClick(window.Button1, Qt::LeftButton);
                              }},
                    CancelWay{"Closing",
                              [](TFormTranslate& window) {
                                  window.close();
                                  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                              }}),
    [](const testing::TestParamInfo<CancelWay>& info) { return std::string(info.param.Name); });

}  // namespace
