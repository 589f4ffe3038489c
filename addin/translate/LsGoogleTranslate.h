#pragma once
// Unit LsGoogleTranslate: the translator's client of the web translation
// service, and the fixed table of the languages the translator offers.
// Texts in and out are GBK, or UTF-8 through the *Utf8 operations, which
// keep every character. Every request blocks the caller's thread: a GET
// with the text in its query for the web service, a POST of form data for
// Apertium's APY. A failing one raises EHttpRequestError (platform/net), and
// the client's languages stay as they were. Answers the service cannot give
// come back as fixed messages in place of a result.

#include "addin/translate/LsTranslateSettings.h"
#include "platform/net/XmlHttpRequest.h"
#include "platform/vcl/Classes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace LsGoogleTranslate {

// The table as one text: 89 rows "name=code" in GBK, CR LF between rows and
// none after the last, 1145 bytes. Duplicate names and codes are kept.
extern const std::string_view LanguageText;

// The first row whose name (or code) equals the given one, ASCII letter
// case ignored; -1 if none.
int IndexOfName(std::string_view name);
int IndexOfCode(std::string_view code);

// The longest URL the web service's request carries, as Windows' own
// request objects do; a longer one is refused before it is sent.
constexpr std::size_t MaxUrlLength = 2083;

// A service's paths, language codes, request method and answer reader.
struct TServiceRow;

}  // namespace LsGoogleTranslate

// A piece of a long text failed, and with it the whole translation.
class ETranslatePartError : public EHttpRequestError {
public:
    ETranslatePartError(int part, int parts, const std::string& reason);
    const int Part;  // from 1
    const int Parts;
};

class TLsGoogleTranslate : public TObject {
public:
    // Source 英文, target 中文(简体); the service as the settings name it,
    // or `service`.
    TLsGoogleTranslate();
    explicit TLsGoogleTranslate(const LsTranslateSettings::TService& service);

    // The shared table: its number of rows, and a row's name ("" outside it).
    static int LanguageCount();
    static std::string LanguageName(int index);
    static std::string LanguageCode(int index);

    // Row indices of the source and target languages. A value outside the
    // table is ignored.
    int FromLanguage() const { return FFromLanguage; }
    void SetFromLanguage(int value);
    int ToLanguage() const { return FToLanguage; }
    void SetToLanguage(int value);

    // The text in the target language, or "暂时未提供本语言的翻译". With
    // the same language on both sides the text itself, without a request.
    // A text longer than the service takes whole goes in pieces, in order,
    // joined by the blanks they had; when a piece after the first fails, the
    // whole translation fails with ETranslatePartError.
    std::string Translate(const std::string& text);
    std::string TranslateUtf8(const std::string& text);
    // The same from row `from` into row `to`, whatever the client's
    // languages, which stay as they are. Raises Exception for a row outside
    // the table unless both are the same.
    std::string Translate(const std::string& text, int from, int to);
    std::string TranslateUtf8(const std::string& text, int from, int to);

    // Through the rows of `route` in turn, each step as above: a language
    // the engine reaches only through a third one. The fixed text where a
    // step has no translation.
    std::string TranslateUtf8(const std::string& text, const std::vector<int>& route);

    // The language pairs Apertium's engine lists (/listPairs), its answer as
    // it stands; raises EHttpRequestError as a translation does.
    std::string LanguagePairsAnswer();

    // The name of the text's language in the target language; "zh-CN" for
    // simplified Chinese, a code the table lacks as it stands, or "未知语言".
    // Where Apertium's engine identifies no language, CLD2 does, offline.
    // Where the service cannot render the name in the target language, the
    // table's name stands.
    std::string DetectLanguage(const std::string& text);
    std::string DetectLanguageUtf8(const std::string& text);
    // The same with the name in row `to`'s language; touches neither of the
    // client's languages, so another thread may set them meanwhile.
    std::string DetectLanguageUtf8(const std::string& text, int to);

    // The table's name of the text's language by CLD2 alone, without a
    // request; "未知语言" where CLD2 cannot tell.
    static std::string DetectLanguageOfflineUtf8(const std::string& text);

    // From any thread: ends the request under way and fails every later one
    // until Resume.
    void Abort() { FXmlHttp.Abort(); }
    void Resume() { FXmlHttp.Resume(); }

private:
    // The answer's text, UTF-8. `path` is the service's path of the call;
    // `query` its parameters in query form.
    const std::string& Request(const char* path, const std::string& query);
    // One piece's translation; nullopt when the service gives none.
    std::optional<std::string> TranslatePiece(std::string_view text, const std::string& langPair);
    // The service's answer, trimmed; nullopt when it names no language.
    std::optional<std::string> DetectedLanguage(const std::string& text);
    std::string NameInLanguage(int row, int to);

    TXmlHttpRequest FXmlHttp;
    std::string FServiceAddress;
    const LsGoogleTranslate::TServiceRow* FService;
    int FFromLanguage;
    int FToLanguage;
};
