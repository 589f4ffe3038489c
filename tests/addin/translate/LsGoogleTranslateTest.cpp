/*
 * Exercises the translation client through real HTTP on loopback: a test queues an answer for a
 * path, calls the client, then compares the result and, where it matters, the exact requests the
 * server recorded. The client finds its service through two environment variables, which the tests
 * set before they build it; LS_SERVICE_API chooses between the web service's query strings and
 * Apertium's form data. The language table and the URL encoding are checked without a server, and
 * the last group talks to an installed Apertium engine or is skipped. Chinese literals are ANSI
 * text and are converted where UTF-8 is needed, while Spanish and French ones are spelled as UTF-8
 * bytes.
 */
#include "addin/translate/LsGoogleTranslate.h"

#include "ProcessTable.h"
#include "addin/translate/UrlText.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/CodePage.h"
#include "support/ApertiumServer.h"
#include "support/LoopbackPort.h"
#include "support/LoopbackServer.h"
#include "support/ScopedEnv.h"
#include "support/TempHive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using LsGoogleTranslate::EncodeUrlText;
using LsGoogleTranslate::IndexOfCode;
using LsGoogleTranslate::IndexOfName;
using testing::HasSubstr;
using testing::StartsWith;

const std::string TranslatePath = "/ajax/services/language/translate";
const std::string DetectPath = "/ajax/services/language/detect";
// What Translate returns when an answer has no responseData object. It is an ordinary result, not
// an exception, so a caller can tell it from a translation only by its text.
const std::string NoTranslation = "暂时未提供本语言的翻译";
const std::string UnknownLanguage = "未知语言";
// Rows of the language table, counted from 0, not codes. They hold as long as no row is inserted
// above them; the table test pins the names at 15, 22 and 73.
constexpr int English = 22;
constexpr int SimplifiedChinese = 15;
constexpr int Spanish = 73;

// A JSON answer as the service sends it: UTF-8.
ServerAnswer Json(const std::string& ansi) {
    return {CodePage::AnsiToUtf8(ansi)};
}

// The text is spliced into the JSON as it stands, so a quote, backslash or control character has
// to arrive already escaped.
ServerAnswer Translated(const std::string& text) {
    return Json(R"({"responseData": {"translatedText": ")" + text +
                R"("}, "responseStatus": 200})");
}

ServerAnswer Detected(const std::string& language) {
    return Json(R"({"responseData": {"language": ")" + language +
                R"(", "isReliable": true}, "responseStatus": 200})");
}

// The targets as they were sent, path and query still escaped and in order of arrival, so a
// comparison also catches a change in the escaping or an extra request.
std::vector<std::string> Targets(const LoopbackServer& server) {
    std::vector<std::string> targets;
    for (const RecordedRequest& request : server.Requests()) {
        targets.push_back(request.Target);
    }
    return targets;
}

// Each test's client talks to its own loopback server with the web
// service's paths; the registry is an empty one of its own.
class LsGoogleTranslateTest : public testing::Test {
protected:
    TempHive Hive;
    // Server has to stand before Address, which is initialised from its address. Members go in
    // reverse order, so the variable's guard ends while the server still exists.
    LoopbackServer Server;
    ScopedEnv Address{"LS_SERVICE_ADDRESS", Server.Address().c_str()};
    ScopedEnv Api{"LS_SERVICE_API", nullptr};
};

// The text is pinned by size because rows are addressed by number: a removed duplicate would shift
// the rows after it. 信德文 stands at 69 and 70, 乌克兰文 at 83 and 88, and the last row ends without a
// line break.
TEST(LsGoogleTranslateTableTest, EightyNineRowsOf1145BytesWithTheDuplicatesKept) {
    const std::string_view text = LsGoogleTranslate::LanguageText;
    EXPECT_EQ(text.size(), 1145u);
    EXPECT_TRUE(text.starts_with("南非荷兰文=af\r\n阿尔巴尼亚文=sq\r\n"));
    EXPECT_TRUE(text.ends_with("\r\n越南文=vi\r\n乌克兰文=uk"));
    ASSERT_EQ(TLsGoogleTranslate::LanguageCount(), 89);
    const struct {
        int Row;
        const char* Name;
    } rows[] = {
        {0, "南非荷兰文"}, {13, "切罗基语"}, {15, "中文(简体)"}, {16, "中文(繁体)"},
        {22, "英文"},      {64, "旁遮普文"}, {69, "信德文"},     {70, "信德文"},
        {73, "西班牙文"},  {83, "乌克兰文"}, {88, "乌克兰文"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(TLsGoogleTranslate::LanguageName(row.Row), row.Name) << row.Row;
    }
    // A row outside 0 to 88 gives an empty name, not an exception.
    for (const int outside : {-1, 89, 1000}) {
        EXPECT_EQ(TLsGoogleTranslate::LanguageName(outside), "") << outside;
    }
}

// Names and codes are separate keys: a name is not found as a code, nor a code as a name, and an
// empty key or a whole row such as 英文=en matches nothing. Codes are compared without regard to
// case. Because of the duplicates a lookup need not lead back to its row: 信德文 gives row 69, whose
// code is pa, and pa gives row 64.
TEST(LsGoogleTranslateTableTest, LookupsGiveTheFirstMatchingRow) {
    const struct {
        const char* Key;
        int ByName;
        int ByCode;
    } cases[] = {
        {"英文", 22, -1},  {"中文(简体)", 15, -1}, {"信德文", 69, -1}, {"乌克兰文", 83, -1},
        {"pa", -1, 64},    {"sd", -1, 70},         {"tl", -1, 25},     {"uk", -1, 83},
        {"ZH-cn", -1, 15}, {"PT-pt", -1, 63},      {"chr", -1, 13},    {"xx", -1, -1},
        {"", -1, -1},      {"英文=en", -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IndexOfName(c.Key), c.ByName) << c.Key;
        EXPECT_EQ(IndexOfCode(c.Key), c.ByCode) << c.Key;
    }
}

// Letters are escaped too, unlike in the usual URL encoding: A becomes %41. ANSI text is converted
// first, so 中 goes out as its three UTF-8 bytes, E4 B8 AD. Each byte therefore costs exactly three
// characters, which the length sums further down rely on.
TEST(LsGoogleTranslateTableTest, EncodeUrlTextEscapesEveryByteOfTheUtf8Form) {
    const struct {
        // A std::string, not a pointer, so that the case with a single zero byte keeps its length
        // of 1; read as a C string it would be empty.
        std::string Text;
        const char* Query;
    } cases[] = {
        {"A 中", "%41%20%E4%B8%AD"}, {"a&b=c#", "%61%26%62%3D%63%23"}, {"\r\n", "%0D%0A"},
        {"+~z", "%2B%7E%7A"},        {std::string("\0", 1), "%00"},    {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeUrlText(c.Text), c.Query) << c.Query;
    }
}

TEST_F(LsGoogleTranslateTest, StartsFromEnglishIntoSimplifiedChineseAndKeepsRowsInTheTable) {
    TLsGoogleTranslate client;
    EXPECT_EQ(client.FromLanguage(), English);
    EXPECT_EQ(client.ToLanguage(), SimplifiedChinese);
    // The setters ignore a row the table does not have and keep the former one. The calls that
    // take rows as arguments throw instead.
    for (const int outside : {-1, 89, -1000}) {
        client.SetFromLanguage(outside);
        client.SetToLanguage(outside);
        EXPECT_EQ(client.FromLanguage(), English) << outside;
        EXPECT_EQ(client.ToLanguage(), SimplifiedChinese) << outside;
    }
    client.SetFromLanguage(0);
    client.SetToLanguage(88);
    EXPECT_EQ(client.FromLanguage(), 0);
    EXPECT_EQ(client.ToLanguage(), 88);
}

// %7C is the bar between the source and target codes. The codes come from the rows: 69 sends pa
// and 70 sends sd, although both rows have the same name.
TEST_F(LsGoogleTranslateTest, TranslateSendsTheQueryByteForByte) {
    Server.Answer(TranslatePath, Translated("你好"));
    TLsGoogleTranslate client;
    EXPECT_EQ(client.Translate("hello"), "你好");
    // The sources of rows 69 and 70 share a name, not a code.
    client.SetFromLanguage(69);
    client.Translate("中");
    client.SetFromLanguage(70);
    client.SetToLanguage(0);
    // An empty text is still sent: the third request carries an empty q.
    client.Translate("");
    EXPECT_THAT(Targets(Server),
                testing::ElementsAre(TranslatePath + "?v=1.0&q=%68%65%6C%6C%6F&langpair=en%7Czh-CN",
                                     TranslatePath + "?v=1.0&q=%E4%B8%AD&langpair=pa%7Czh-CN",
                                     TranslatePath + "?v=1.0&q=&langpair=sd%7Caf"));
}

// Rows passed as arguments serve that one call and leave the client's own pair alone. Of the calls
// below just two reach the server: equal rows give the text back at once, and a row outside the
// table throws before anything is sent.
TEST_F(LsGoogleTranslateTest, TranslateBetweenRowsLeavesTheClientsLanguages) {
    Server.Answer(TranslatePath, Translated("hola"));
    TLsGoogleTranslate client;
    EXPECT_EQ(client.Translate("hi", English, Spanish), "hola");
    EXPECT_EQ(CodePage::Utf8ToAnsi(client.TranslateUtf8("hi", SimplifiedChinese, 0)), "hola");
    EXPECT_EQ(client.Translate("same", Spanish, Spanish), "same");
    EXPECT_EQ(client.FromLanguage(), English);
    EXPECT_EQ(client.ToLanguage(), SimplifiedChinese);
    for (const int outside : {-1, 89}) {
        EXPECT_THROW(client.Translate("hi", outside, English), Exception) << outside;
        EXPECT_THROW(client.Translate("hi", English, outside), Exception) << outside;
    }
    EXPECT_THAT(Targets(Server),
                testing::ElementsAre(TranslatePath + "?v=1.0&q=%68%69&langpair=en%7Ces",
                                     TranslatePath + "?v=1.0&q=%68%69&langpair=zh-CN%7Caf"));
}

// Two kinds of missing text are kept apart. Without a responseData object the result is the fixed
// text; with the object but a translatedText that is absent or null it is empty. Other JSON values
// come back as compact JSON, so 12 gives "12". The HTTP status does not decide: a 404 page ends as
// the fixed text because it is not such an object.
TEST_F(LsGoogleTranslateTest, TranslateReadsOnlyResponseDataTranslatedText) {
    const struct {
        const char* Name;
        ServerAnswer Answer;
        std::string Result;
    } cases[] = {
        {"text", Translated("你好"), "你好"},
        {"escapes decoded", Translated(R"(a\"b\\\u4e2d\n)"), "a\"b\\中\n"},
        {"HTML references kept", Translated("It&#39;s &amp; done"), "It&#39;s &amp; done"},
        {"a character GBK lacks", Translated("Stra\\u00dfe"), "Stra?e"},
        {"translatedText absent", Json(R"({"responseData": {}})"), ""},
        {"translatedText null", Json(R"({"responseData": {"translatedText": null}})"), ""},
        {"a number", Json(R"({"responseData": {"translatedText": 12}})"), "12"},
        {"an array", Json(R"({"responseData": {"translatedText": [1, "中"]}})"), "[1,\"中\"]"},
        {"responseData null",
         Json(R"({"responseData": null, "responseDetails": "invalid", "responseStatus": 400})"),
         NoTranslation},
        {"responseData a string", Json(R"({"responseData": "你好"})"), NoTranslation},
        {"responseData absent", Json(R"({"translatedText": "你好"})"), NoTranslation},
        {"not an object", Json(R"(["你好"])"), NoTranslation},
        {"an HTML page",
         {"<html><body>404 Not Found</body></html>", "text/html", 404},
         NoTranslation},
        {"an empty body", {"", "text/plain"}, NoTranslation},
    };
    TLsGoogleTranslate client;
    for (const auto& c : cases) {
        // A new answer for a path replaces the former one, so one client can go through the whole
        // list.
        Server.Answer(TranslatePath, c.Answer);
        EXPECT_EQ(client.Translate("hello"), c.Result) << c.Name;
    }
}

// The address points to a port that refuses connections, so a request sent by mistake would raise
// an error here instead of passing unnoticed.
TEST_F(LsGoogleTranslateTest, TheSameLanguageOnBothSidesSendsNothing) {
    const LoopbackPort offline(LoopbackPort::Refusing);
    const ScopedEnv nowhere("LS_SERVICE_ADDRESS", offline.Address().c_str());
    TLsGoogleTranslate client;
    client.SetToLanguage(English);
    EXPECT_EQ(client.Translate("hello\r\n世界"), "hello\r\n世界");
    EXPECT_EQ(Server.Requests().size(), 0u);
}

// The code is trimmed and compared without regard to case before the lookup: a blank, en and an
// escaped tab still give 英文. pa is found at row 64, so the name is 旁遮普文 and not that of row 69. A
// code without a row, such as xx, comes back as it was sent, and zh-CN does so as well.
TEST_F(LsGoogleTranslateTest, DetectionIntoSimplifiedChineseGivesTheNameOfTheFirstRowWithTheCode) {
    const struct {
        const char* Language;
        std::string Result;
    } cases[] = {
        {"en", "英文"},     {" en\\t", "英文"}, {"EN", "英文"},     {"pa", "旁遮普文"},
        {"tl", "菲律宾文"}, {"uk", "乌克兰文"}, {"zh-CN", "zh-CN"}, {"ZH-cn", "ZH-cn"},
        {"xx", "xx"},       {"", ""},
    };
    TLsGoogleTranslate client;
    for (const auto& c : cases) {
        Server.Answer(DetectPath, Detected(c.Language));
        EXPECT_EQ(client.DetectLanguage("hi"), c.Result) << c.Language;
    }
    // One request each: the name needs no translation into 中文(简体).
    const std::vector<std::string> targets = Targets(Server);
    EXPECT_EQ(targets.size(), std::size(cases));
    EXPECT_EQ(targets.front(), DetectPath + "?v=1.0&q=%68%69");
}

// The language counts only inside responseData; one at the top level is ignored. A page with
// status 500 gives the fixed name rather than an exception, and no second request follows to
// translate that name.
TEST_F(LsGoogleTranslateTest, DetectionWithoutALanguageIsUnknown) {
    const ServerAnswer answers[] = {
        Json(R"({"responseData": null, "responseStatus": 400})"),
        Json(R"({"language": "en"})"),
        {"<html><body>Error</body></html>", "text/html", 500},
    };
    TLsGoogleTranslate client;
    for (const ServerAnswer& answer : answers) {
        Server.Answer(DetectPath, answer);
        EXPECT_EQ(client.DetectLanguage("hi"), UnknownLanguage) << answer.Body;
    }
    EXPECT_EQ(Targets(Server).size(), std::size(answers));
}

// With a target other than 中文(简体), detection takes two requests: one finds the code, the other
// translates the table's Chinese name into the target. The second goes from zh-CN to en, so
// neither it nor the result may disturb the client's Spanish source.
TEST_F(LsGoogleTranslateTest, DetectionRendersTheNameInTheTargetLanguageAndKeepsTheSource) {
    Server.Answer(DetectPath, Detected("pa"));
    Server.Answer(TranslatePath, Translated("Punjabi"));
    TLsGoogleTranslate client;
    client.SetFromLanguage(Spanish);
    client.SetToLanguage(English);
    EXPECT_EQ(client.DetectLanguage("ਪੰਜਾਬੀ"), "Punjabi");
    EXPECT_EQ(client.FromLanguage(), Spanish);
    EXPECT_EQ(client.ToLanguage(), English);
    EXPECT_EQ(Targets(Server).back(),
              TranslatePath + "?v=1.0&q=" + EncodeUrlText("旁遮普文") + "&langpair=zh-CN%7Cen");

    // A service without the pair from Chinese leaves the table's name.
    Server.Answer(TranslatePath, Json(R"({"responseData": null})"));
    EXPECT_EQ(client.DetectLanguage("ਪੰਜਾਬੀ"), "旁遮普文");
    EXPECT_EQ(client.FromLanguage(), Spanish);
}

// APY has no pair from Chinese: whatever the target, detection names the
// language, by the table's name.
TEST_F(LsGoogleTranslateTest, DetectionNamesTheLanguageWithEveryTarget) {
    const ScopedEnv apertium("LS_SERVICE_API", "apertium");
    Server.Answer("/identifyLang", Json(R"({"spa": 0.9})"));
    Server.Answer("/translate", Json(R"({"status": "error", "code": 400})"));
    TLsGoogleTranslate client;
    // Goes through all 89 rows, Spanish itself and both Chinese ones included. The error answer
    // has no responseData, so a target that needs the second request has to fall back to the
    // table's name and not show the fixed text for a missing translation.
    for (int target = 0; target < TLsGoogleTranslate::LanguageCount(); ++target) {
        client.SetToLanguage(target);
        EXPECT_EQ(client.DetectLanguage("el gato"), "西班牙文") << target;
    }
}

TEST_F(LsGoogleTranslateTest, AFailedRequestRaisesWithTheHostAndLeavesTheLanguages) {
    const LoopbackPort refusing(LoopbackPort::Refusing);
    const LoopbackPort silent(LoopbackPort::Silent);
    // SetDefault hands back the limits it replaces. They are kept to be put back at the end, since
    // tests run later in the same process would otherwise work with these short ones. The answer
    // size stays as it was.
    const THttpLimits built =
        HttpLimits::SetDefault({500ms, 1000ms, HttpLimits::Default().AnswerBytes});
    const struct {
        const char* Name;
        std::string Address;
        const char* Message;
    } cases[] = {
        {"refused", refusing.Address(), "connect"},
        {"silent", silent.Address(), "timed out"},
    };
    for (const auto& c : cases) {
        const ScopedEnv address("LS_SERVICE_ADDRESS", c.Address.c_str());
        TLsGoogleTranslate client;
        client.SetFromLanguage(Spanish);
        const auto start = std::chrono::steady_clock::now();
        // Both operations have to fail alike, first translating and then detecting. Reaching the
        // line after the call means that nothing was thrown.
        for (const bool detect : {false, true}) {
            try {
                detect ? client.DetectLanguage("hi") : client.Translate("hi");
                ADD_FAILURE() << c.Name << ": no error";
            } catch (const EHttpRequestError& error) {
                // The message begins with the host alone, without its port: a colon and a blank
                // follow the host directly.
                EXPECT_THAT(error.Message(), StartsWith("127.0.0.1: ")) << c.Name;
                EXPECT_THAT(error.Message(), HasSubstr(c.Message)) << c.Name;
            }
        }
        // The bound covers both calls of a case. It shows that a port that accepts but stays
        // silent is given up by the limits set above.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 6s) << c.Name;
        EXPECT_EQ(client.FromLanguage(), Spanish) << c.Name;
        EXPECT_EQ(client.ToLanguage(), SimplifiedChinese) << c.Name;
    }
    HttpLimits::SetDefault(built);
}

TEST_F(LsGoogleTranslateTest, AFailedSecondRequestOfADetectionPutsTheSourceBack) {
    const LoopbackPort refusing(LoopbackPort::Refusing);
    Server.Answer(DetectPath, Detected("en"));
    // Both requests go to the same server, so the redirect to a refusing port is what makes the
    // second one fail after the first has succeeded.
    Server.Answer(TranslatePath, {"", "text/plain", 302, refusing.Address() + "/"});
    TLsGoogleTranslate client;
    client.SetFromLanguage(Spanish);
    // Row 74 is neither the source nor 中文(简体). With the latter as target, the name would need no
    // second request and nothing would fail.
    client.SetToLanguage(Spanish + 1);
    EXPECT_THROW(client.DetectLanguage("hello"), EHttpRequestError);
    EXPECT_EQ(client.FromLanguage(), Spanish);
}

// "¿Dónde está el niño?" and "El niño es pequeño": characters GBK lacks.
const std::string SpanishQuestion =
    "\xC2\xBF"
    "D\xC3\xB3nde est\xC3\xA1 el ni\xC3\xB1o?";
const std::string SpanishAnswer = "El ni\xC3\xB1o es peque\xC3\xB1o";

// The answer is given directly and not through Json, because it is already UTF-8 and a conversion
// from ANSI would spoil it. The same answer shows the difference between the two kinds of call:
// TranslateUtf8 keeps ñ, Translate gives a question mark in its place.
TEST_F(LsGoogleTranslateTest, TheUtf8OperationsKeepEveryCharacterBothWays) {
    Server.Answer(TranslatePath,
                  {R"({"responseData": {"translatedText": ")" + SpanishAnswer + R"("}})"});
    TLsGoogleTranslate client;
    client.SetToLanguage(Spanish);
    EXPECT_EQ(client.TranslateUtf8(SpanishQuestion), SpanishAnswer);
    // The ANSI operations keep what GBK holds; GBK text goes out as before.
    EXPECT_EQ(client.Translate("中 a"), "El ni?o es peque?o");
    // The bytes E4 B8 AD are 中 in UTF-8, so this call has to send the same query as the ANSI call
    // before it.
    EXPECT_EQ(client.TranslateUtf8("\xE4\xB8\xAD a"), SpanishAnswer);
    EXPECT_THAT(Targets(Server),
                testing::ElementsAre(TranslatePath + "?v=1.0&q=" +
                                         LsGoogleTranslate::EncodeUrlTextUtf8(SpanishQuestion) +
                                         "&langpair=en%7Ces",
                                     TranslatePath + "?v=1.0&q=%E4%B8%AD%20%61&langpair=en%7Ces",
                                     TranslatePath + "?v=1.0&q=%E4%B8%AD%20%61&langpair=en%7Ces"));
    EXPECT_EQ(LsGoogleTranslate::EncodeUrlTextUtf8(SpanishQuestion),
              "%C2%BF%44%C3%B3%6E%64%65%20%65%73%74%C3%A1%20%65%6C%20%6E%69%C3%B1%6F%3F");
}

// A URL carries 2083 bytes: a text that would pass that goes in pieces.
TEST_F(LsGoogleTranslateTest, TheWebServiceTakesATextPastTheLengthOfAUrlInPieces) {
    Server.Answer(TranslatePath, Translated("ok"));
    TLsGoogleTranslate client;
    // The length of the URL with an empty q; what remains, divided by three, is the number of
    // letters that fit. With a server address of 22 characters the fixed part is 22 + 33 + 29 =
    // 84, so (2083 - 84) / 3 gives 666 letters and a URL of 2082 bytes. One letter more would make
    // 2085.
    const std::size_t fixed =
        (Server.Address() + TranslatePath + "?v=1.0&q=&langpair=en%7Czh-CN").size();
    const std::size_t fits = (LsGoogleTranslate::MaxUrlLength - fixed) / 3;
    EXPECT_EQ(client.Translate(std::string(fits, 'a')), "ok");
    EXPECT_EQ(client.Translate(std::string(fits + 1, 'a')), "okok");
    // One request for the text that fits and two for the longer one. Its pieces had no blank
    // between them, so their answers are joined directly.
    EXPECT_EQ(Server.RequestCount(), 3u);
    for (const std::string& target : Targets(Server)) {
        EXPECT_LE(Server.Address().size() + target.size(), LsGoogleTranslate::MaxUrlLength);
    }
}

// A service on loopback that translates a text by writing it in capitals,
// and fails one that says "fail".
class CapitalsServer {
public:
    CapitalsServer() {
        FServer.Get(
            TranslatePath, [](const httplib::Request& request, httplib::Response& response) {
                // httplib has already undone the percent escapes, so this is the plain UTF-8 text
                // of one piece.
                std::string text = request.get_param_value("q");
                if (text.find("fail") != std::string::npos) {
                    response.status = 500;
                    response.set_content("<html>Internal error</html>", "text/html");
                    return;
                }
                for (char& c : text) {
                    // toupper is undefined for negative values other than EOF, which a char above
                    // 127 can be, hence the cast to unsigned char.
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                }
                const nlohmann::json answer = {{"responseData", {{"translatedText", text}}}};
                response.set_content(answer.dump(), "application/json");
            });
        // The port is bound before the thread starts, so Address() is valid as soon as the
        // constructor returns.
        FPort = FServer.bind_to_any_port("127.0.0.1");
        FThread = std::thread([this] { FServer.listen_after_bind(); });
    }
    // stop() ends the loop in listen_after_bind, which lets join() return. The thread uses FServer
    // through this, so it has to be over before the members go, and destroying a thread that was
    // not joined would end the process.
    ~CapitalsServer() {
        FServer.stop();
        FThread.join();
    }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(FPort); }

private:
    httplib::Server FServer;
    int FPort = 0;
    std::thread FThread;
};

// Paragraphs of sentences, 12 KB, with blanks at both ends.
std::string LongText() {
    std::string text = "  ";
    for (int paragraph = 0; paragraph < 30; ++paragraph) {
        for (int sentence = 0; sentence < 8; ++sentence) {
            text += "Sentence " + std::to_string(paragraph * 8 + sentence) + " says little. ";
        }
        text += "\r\n\r\n";
    }
    return text;
}

// Every piece comes back in its place, joined to the next by the blanks
// that were between them.
TEST_F(LsGoogleTranslateTest, ALongTextGoesInPiecesAndComesBackWhole) {
    const CapitalsServer capitals;
    const ScopedEnv address("LS_SERVICE_ADDRESS", capitals.Address().c_str());
    TLsGoogleTranslate client;
    const std::string text = LongText();
    std::string capital = text;
    for (char& c : capital) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(client.TranslateUtf8(text), capital);
}

// One piece failing fails the translation, which says which piece it was.
TEST_F(LsGoogleTranslateTest, AFailedPieceFailsTheWholeTranslationAndSaysWhichPart) {
    const CapitalsServer capitals;
    const ScopedEnv address("LS_SERVICE_ADDRESS", capitals.Address().c_str());
    TLsGoogleTranslate client;
    std::string text = LongText();
    // Sentence 120 opens the sixteenth of 30 paragraphs, well inside the text, so its piece is
    // neither the first nor the last. The replacement has the same 8 characters as the word it
    // covers, which keeps the text's length.
    text.replace(text.find("Sentence 120"), 8, "fail: it");
    try {
        client.TranslateUtf8(text);
        ADD_FAILURE() << "no error";
    } catch (const ETranslatePartError& error) {
        EXPECT_GT(error.Part, 1);
        EXPECT_LT(error.Part, error.Parts);
        EXPECT_THAT(error.Message(), StartsWith("Part " + std::to_string(error.Part) + " of " +
                                                std::to_string(error.Parts) + ": "));
    }
}

TEST_F(LsGoogleTranslateTest, AnAnswerPastTheLimitEndsAsTooLarge) {
    // 50 << 20 is 52,428,800 letters. An answer past the limit has to end as an error and not as a
    // shortened translation.
    Server.Answer(TranslatePath, Translated(std::string(50 << 20, 'a')));
    TLsGoogleTranslate client;
    try {
        client.Translate("hello");
        ADD_FAILURE() << "no error";
    } catch (const EHttpRequestError& error) {
        EXPECT_THAT(error.Message(), HasSubstr("Answer too large"));
    }
}

// Apertium gets three-letter codes, eng and spa, where the web service gets en and es. Each
// request is a POST whose target has no query, so the length of a URL does not bound the text.
TEST_F(LsGoogleTranslateTest, ApertiumTakesItsTextsAsFormDataAndGivesItsOwnScores) {
    const ScopedEnv apertium("LS_SERVICE_API", "apertium");
    Server.Answer("/translate", Translated("hola"));
    TLsGoogleTranslate client;
    client.SetToLanguage(Spanish);
    EXPECT_EQ(client.Translate("hello"), "hola");
    // A long paste goes in the body, in pieces of 4 KB that APY takes whole.
    const std::string paste(50 * 1024, 'a');
    // 50 * 1024 is 51,200 bytes, which makes 12 pieces of 4096 and one of 2048. The size is
    // counted before escaping.
    constexpr std::size_t pieces = 13;
    std::string holas;
    for (std::size_t piece = 0; piece < pieces; ++piece) {
        holas += "hola";
    }
    EXPECT_EQ(client.Translate(paste), holas);
    // With this target the name found needs no translation, so each detection below is a single
    // request and the count further down holds.
    client.SetToLanguage(SimplifiedChinese);
    // A code without a row, such as xyz, is given back as it is. The error answer also holds a
    // number, 400 under "code", which must not be taken for the score of a language.
    const struct {
        const char* Answer;
        std::string Result;
    } detections[] = {
        {R"({"eng": 0.91, "spa": 0.12})", "英文"},
        {R"({"por": 0.5})", "葡萄牙文"},
        {R"({"xyz": 0.5})", "xyz"},
        {R"({})", UnknownLanguage},
        {R"({"status": "error", "code": 400, "message": "Bad Request"})", UnknownLanguage},
    };
    // Digits, in which CLD2 finds no language either.
    for (const auto& c : detections) {
        Server.Answer("/identifyLang", Json(c.Answer));
        EXPECT_EQ(client.DetectLanguage("42"), c.Result) << c.Answer;
    }
    const std::vector<RecordedRequest> requests = Server.Requests();
    // One request for hello, 13 for the paste and 5 detections make 19. The detections therefore
    // begin at index 14, which is 1 + pieces.
    ASSERT_EQ(requests.size(), 1 + pieces + std::size(detections));
    for (const RecordedRequest& request : requests) {
        EXPECT_EQ(request.Method, "POST");
        EXPECT_EQ(request.Target, request.Path);
    }
    EXPECT_EQ(requests[0].Path, "/translate");
    EXPECT_EQ(requests[0].Body, "q=%68%65%6C%6C%6F&langpair=eng%7Cspa");
    // Compared inside EXPECT_TRUE, a mismatch prints no bodies; each of them is over 12 KB, as
    // 4096 letters take 12,288 characters once escaped.
    EXPECT_TRUE(requests[1].Body ==
                "q=" + EncodeUrlText(paste.substr(0, 4096)) + "&langpair=eng%7Cspa");
    EXPECT_EQ(requests[1 + pieces].Path, "/identifyLang");
    EXPECT_EQ(requests[1 + pieces].Body, "q=%34%32");
}

// Debian's APY identifies nothing ({}): CLD2 does, offline, and the row's
// name needs no translation into 中文(简体).
TEST_F(LsGoogleTranslateTest, WhereApertiumIdentifiesNothingCld2Does) {
    const ScopedEnv apertium("LS_SERVICE_API", "apertium");
    Server.Answer("/identifyLang", Json("{}"));
    TLsGoogleTranslate client;
    const struct {
        // UTF-8 bytes. Some literals are broken in two after an escape because \x takes every hex
        // digit that follows: without the break, the D of Dónde would be read as part of \xBF.
        std::string Text;
        std::string Result;
    } cases[] = {
        {"\xC2\xBF"
         "D\xC3\xB3nde est\xC3\xA1 el ni\xC3\xB1o? El ni\xC3\xB1o est\xC3\xA1 en la "
         "casa de su abuela, que vive cerca del r\xC3\xADo.",
         "西班牙文"},
        {CodePage::AnsiToUtf8("我们今天下午去图书馆看书，然后一起吃晚饭。"), "中文(简体)"},
        {"Le petit gar\xC3\xA7on est all\xC3\xA9 \xC3\xA0 l'\xC3\xA9"
         "cole avec sa s\xC5\x93ur ce matin.",
         "法文"},
        {"12345", UnknownLanguage},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodePage::Utf8ToAnsi(client.DetectLanguageUtf8(c.Text)), c.Result) << c.Text;
    }
    // The service is asked once for each text, also where CLD2 supplies the language in the end.
    EXPECT_EQ(Server.RequestCount(), std::size(cases));
}

// The web service's form keeps asking its service, CLD2 or not.
TEST_F(LsGoogleTranslateTest, TheWebServiceWithoutAnAnswerStaysUnknown) {
    Server.Answer(DetectPath, Json(R"({"responseData": null})"));
    TLsGoogleTranslate client;
    // Plain Spanish, which would come back as 西班牙文 if this form turned to CLD2 as well.
    EXPECT_EQ(client.DetectLanguage("El perro duerme en la casa de su abuela."), UnknownLanguage);
}

// Runs the client against a real engine. Server and Address are filled in SetUp and not in
// initialisers, so that nothing is started where the packages are missing. GTEST_SKIP leaves SetUp
// and keeps the test body from running, which is why the tests use Server without checking it. The
// address is set after the start because it comes from the running server, and its guard is
// declared after Server so that it goes first.
class LsGoogleTranslateApertiumTest : public testing::Test {
protected:
    void SetUp() override {
        if (!ApertiumServer::Installed()) {
            GTEST_SKIP() << "apertium-apy and apertium-eng-spa are not installed";
        }
        Server = std::make_unique<ApertiumServer>();
        Address.emplace("LS_SERVICE_ADDRESS", Server->Address().c_str());
    }

    TempHive Hive;
    std::unique_ptr<ApertiumServer> Server;
    std::optional<ScopedEnv> Address;
    ScopedEnv Api{"LS_SERVICE_API", "apertium"};
};

// The pairs install-deps installs, both ways; a pair the engine lacks gives
// the fixed text.
TEST_F(LsGoogleTranslateApertiumTest, TranslatesTheInstalledPairsBothWays) {
    const struct {
        const char* From;
        const char* To;
        const char* Text;
        std::string Result;
    } cases[] = {
        {"英文", "西班牙文", "hello world", "hola Mundo"},
        {"英文", "中文(简体)", "hello world", NoTranslation},
        {"法文", "西班牙文", "le chat", "el gato"},
        {"西班牙文", "法文", "el gato", "Le chat"},
        {"西班牙文", "葡萄牙文", "el gato", "o gato"},
        {"葡萄牙文", "西班牙文", "o gato", "el gato"},
        {"西班牙文", "意大利文", "el gato", "il gatto"},
        {"意大利文", "西班牙文", "il gatto", "el gato"},
        {"法文", "意大利文", "le chat", NoTranslation},
    };
    TLsGoogleTranslate client;
    for (const auto& c : cases) {
        // IndexOfName gives -1 for a name the table lacks, and the setter ignores that. A misspelt
        // name in the list would therefore run with the former row instead of failing here.
        client.SetFromLanguage(IndexOfName(c.From));
        client.SetToLanguage(IndexOfName(c.To));
        EXPECT_EQ(client.Translate(c.Text), c.Result) << c.Text;
    }
}

TEST_F(LsGoogleTranslateApertiumTest, TranslatesSpanishWithEveryCharacterBothWays) {
    TLsGoogleTranslate client;
    client.SetFromLanguage(IndexOfName("英文"));
    client.SetToLanguage(IndexOfName("西班牙文"));
    EXPECT_EQ(client.TranslateUtf8("the boy is small"), "El chico es peque\xC3\xB1o");
    client.SetFromLanguage(IndexOfName("西班牙文"));
    client.SetToLanguage(IndexOfName("英文"));
    EXPECT_EQ(client.TranslateUtf8("el ni\xC3\xB1o es peque\xC3\xB1o"), "The boy is small");
}

TEST_F(LsGoogleTranslateApertiumTest, IdentifiesOfflineWithCld2) {
    TLsGoogleTranslate client;
    EXPECT_EQ(CodePage::Utf8ToAnsi(client.DetectLanguageUtf8(
                  "\xC2\xBF"
                  "D\xC3\xB3nde est\xC3\xA1 el ni\xC3\xB1o? Est\xC3\xA1 en la casa de su "
                  "abuela.")),
              "西班牙文");
}

// A megabyte of English, numbered sentences in paragraphs, into Spanish: the
// engine takes a few kilobytes whole, so it goes in pieces, and every
// sentence comes back, in order.
TEST_F(LsGoogleTranslateApertiumTest, TranslatesAMegabyteWithEverySentence) {
    // The fixed words and the separator take 30 bytes a sentence and the numbers 133,890 in all,
    // which makes 1,003,890 bytes, just over the megabyte asserted below.
    constexpr int sentences = 29000;
    std::string text;
    for (int sentence = 0; sentence < sentences; ++sentence) {
        text += "The cat " + std::to_string(sentence) + " sleeps in the house.";
        // A line break after each tenth sentence, 2900 in all. The count at the end checks that
        // they survive the cutting and joining.
        text += sentence % 10 == 9 ? "\n" : " ";
    }
    ASSERT_GE(text.size(), 1000000u);
    TLsGoogleTranslate client;
    client.SetToLanguage(IndexOfName("西班牙文"));
    const std::string translation = client.TranslateUtf8(text);
    std::size_t at = 0;
    for (int sentence = 0; sentence < sentences; ++sentence) {
        // Each search starts where the last one matched, so a number out of order is not found.
        // The blanks around it keep 12 from matching inside 112.
        at = translation.find(" " + std::to_string(sentence) + " ", at);
        ASSERT_NE(at, std::string::npos) << "sentence " << sentence;
    }
    EXPECT_EQ(std::count(translation.begin(), translation.end(), '\n'), sentences / 10);
}

// Every socket listening on the engine's port is bound to 127.0.0.1.
TEST_F(LsGoogleTranslateApertiumTest, ListensOnLoopbackOnly) {
    // The port follows the last colon; the first one belongs to the scheme.
    const int port = std::stoi(Server->Address().substr(Server->Address().rfind(':') + 1));
    std::vector<std::string> addresses;
    for (const ProcessTable::TListener& listener : ProcessTable::Listeners()) {
        if (listener.Port == port) {
            addresses.push_back(listener.Address);
        }
    }
    // Each also holds for an empty list, so without this check the test would pass if no listener
    // had been found on the port.
    EXPECT_THAT(addresses, testing::Not(testing::IsEmpty()));
    EXPECT_THAT(addresses, testing::Each(std::string("127.0.0.1")));
}

}  // namespace
