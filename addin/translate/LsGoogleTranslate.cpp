/*
 * Translates text and detects its language over HTTP, for whichever service the settings name. A
 * fixed table of languages is split once into rows, and callers name a language by its row index.
 * A constant record for each service holds its paths, code mapping, send function and answer
 * reader, so the client's methods run the same steps for both. A translation turns rows into
 * codes, cuts the text to the service's limit, sends the pieces in order through one shared
 * request object and joins the answers. The GBK methods wrap the UTF-8 ones, converting on the way
 * in and out.
 */
#include "addin/translate/LsGoogleTranslate.h"

#include "addin/translate/LsApertium.h"
#include "addin/translate/LsLanguageDetect.h"
#include "addin/translate/LsTranslateAnswer.h"
#include "addin/translate/TextPieces.h"
#include "addin/translate/UrlText.h"
#include "platform/rtl/AnsiText.h"
#include "platform/rtl/SysUtils.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/CodePage.h"

#include <vector>

namespace LsGoogleTranslate {

// How the client talks to one service.
struct TServiceRow {
    // The key by which RowOf finds the record.
    LsTranslateSettings::TServiceApi Api;
    // Both paths begin with a slash because they are appended directly to the service address.
    const char* TranslatePath;
    const char* DetectPath;
    // The code by which the service knows a language of the table.
    std::string (*LanguageCode)(const std::string& tableCode);
    // Sends a call with its parameters in query form; the answer's text.
    const std::string& (*Send)(TXmlHttpRequest& http, const std::string& address, const char* path,
                               const std::string& query);
    // The language a detect answer names, nullopt for none.
    std::optional<std::string> (*DetectedLanguage)(std::string_view answer);
    // Where the service names no language, CLD2 looks offline.
    bool DetectsOffline;
    // The most bytes of text one request takes whole, given the URL of a
    // translation without its text.
    std::size_t (*PieceBytes)(std::size_t urlBytes);
};

}  // namespace LsGoogleTranslate

namespace {

using LsGoogleTranslate::TServiceRow;
using LsTranslateSettings::TServiceApi;

// Row order is the language index, so inserting or moving a row shifts every index after it.
// Repeated entries matter to lookups, which stop at the first match: the name 信德文 finds the row
// with code pa, not sd, and the code pa finds 旁遮普文.
constexpr char LanguageRows[] =
    "南非荷兰文=af\r\n"
    "阿尔巴尼亚文=sq\r\n"
    "阿姆哈拉文=am\r\n"
    "阿拉伯语=ar\r\n"
    "亚美尼亚语=hy\r\n"
    "阿塞拜疆=az\r\n"
    "巴斯克文=eu\r\n"
    "白俄罗斯文=be\r\n"
    "孟加拉语=bn\r\n"
    "比哈尔文=bh\r\n"
    "保加利亚文=bg\r\n"
    "缅甸文=my\r\n"
    "加泰罗尼亚文=ca\r\n"
    "切罗基语=chr\r\n"
    "中文=zh\r\n"
    "中文(简体)=zh-CN\r\n"
    "中文(繁体)=zh-TW\r\n"
    "克罗地亚文=hr\r\n"
    "捷克文=cs\r\n"
    "丹麦文=da\r\n"
    "迪维希=dv\r\n"
    "荷兰文=nl\r\n"
    "英文=en\r\n"
    "世界文=eo\r\n"
    "爱沙尼亚文=et\r\n"
    "菲律宾文=tl\r\n"
    "芬兰文=fi\r\n"
    "法文=fr\r\n"
    "加利西亚文=gl\r\n"
    "格鲁吉亚语=ka\r\n"
    "德文=de\r\n"
    "希腊语=el\r\n"
    "瓜拉尼文=gn\r\n"
    "古吉拉特语=gu\r\n"
    "希伯来语=iw\r\n"
    "印地文=hi\r\n"
    "匈牙利文=hu\r\n"
    "冰岛文=is\r\n"
    "印度尼西亚文=id\r\n"
    "伊努伊特文=iu\r\n"
    "意大利文=it\r\n"
    "日语=ja\r\n"
    "卡纳塔克语=kn\r\n"
    "哈萨克文=kk\r\n"
    "高棉语=km\r\n"
    "韩文=ko\r\n"
    "库尔德文=ku\r\n"
    "吉尔吉斯斯坦=ky\r\n"
    "老挝语=lo\r\n"
    "拉脱维亚文=lv\r\n"
    "立陶宛文=lt\r\n"
    "马其顿文=mk\r\n"
    "马来文=ms\r\n"
    "马拉亚拉姆语=ml\r\n"
    "马耳他文=mt\r\n"
    "马拉地文=mr\r\n"
    "蒙古语=mn\r\n"
    "尼泊尔文=ne\r\n"
    "挪威文=no\r\n"
    "奥里亚语=or\r\n"
    "普什图语=ps\r\n"
    "波斯文=fa\r\n"
    "波兰文=pl\r\n"
    "葡萄牙文=pt-PT\r\n"
    "旁遮普文=pa\r\n"
    "罗马尼亚文=ro\r\n"
    "俄文=ru\r\n"
    "梵文=sa\r\n"
    "塞尔维亚文=sr\r\n"
    "信德文=pa\r\n"
    "信德文=sd\r\n"
    "斯洛伐克文=sk\r\n"
    "斯洛文尼亚文=sl\r\n"
    "西班牙文=es\r\n"
    "斯瓦希里文=sw\r\n"
    "瑞典文=sv\r\n"
    "塔吉克文=tg\r\n"
    "泰米尔语=ta\r\n"
    "他加禄文=tl\r\n"
    "泰卢固语=te\r\n"
    "泰国=th\r\n"
    "藏语=bo\r\n"
    "土耳其文=tr\r\n"
    "乌克兰文=uk\r\n"
    "乌尔都语=ur\r\n"
    "乌兹别克文=uz\r\n"
    "维吾尔=ug\r\n"
    "越南文=vi\r\n"
    "乌克兰文=uk";
// Guards the encoding of the literals: compiled as UTF-8 each Chinese character would take three
// bytes instead of two and the size would differ. The subtracted byte is the terminating NUL.
static_assert(sizeof(LanguageRows) - 1 == 1145, "the table is 1145 bytes of GBK");

// Kept in GBK like the table, so each passes through a conversion before a UTF-8 method returns it
// or compares with it.
const char* const NoTranslation = "暂时未提供本语言的翻译";
const char* const UnknownLanguage = "未知语言";

struct TLanguage {
    std::string Name;
    std::string Code;
};

// The table split into its rows, once; it never changes afterwards.
const std::vector<TLanguage>& LanguageList() {
    // A function-local static is filled on first use, and the language guarantees that concurrent
    // first callers wait for one initialisation. Row references handed out later stay valid
    // because the vector is never changed.
    static const std::vector<TLanguage> list = [] {
        std::vector<TLanguage> rows;
        std::string_view text = LsGoogleTranslate::LanguageText;
        while (true) {
            const std::size_t end = text.find("\r\n");
            const std::string_view row = text.substr(0, end);
            const std::size_t equals = row.find('=');
            rows.push_back(
                {std::string(row.substr(0, equals)), std::string(row.substr(equals + 1))});
            // The last row has no CR LF after it, so a failed search marks the end. The row was
            // already taken whole, since substr with npos runs to the end of the text.
            if (end == std::string_view::npos) {
                return rows;
            }
            text.remove_prefix(end + 2);
        }
    }();
    return list;
}

// One linear search serves names and codes; the member pointer chooses the field compared. Both
// sides are lowered, so "ZH-cn" finds the row stored as zh-CN.
int IndexOf(std::string_view wanted, std::string TLanguage::*field) {
    const std::string key = AnsiText::LowerAscii(wanted);
    const std::vector<TLanguage>& list = LanguageList();
    for (std::size_t row = 0; row < list.size(); ++row) {
        if (AnsiText::LowerAscii(list[row].*field) == key) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

bool IsRow(int index) {
    return index >= 0 && index < TLsGoogleTranslate::LanguageCount();
}

std::string Utf8(const char* ansi) {
    return CodePage::AnsiToUtf8(ansi);
}

const std::string& RowCode(int row) {
    // Stops a translation with a bad row before any request is sent. LanguageCode checks the index
    // first and gives an empty string instead.
    if (!IsRow(row)) {
        throw Exception(SysUtils::Format("The language table has no row %d", row));
    }
    return LanguageList()[static_cast<std::size_t>(row)].Code;
}

// The web service uses the table's codes unchanged; this identity function fills the slot that
// LsApertium::EngineCode fills for the other service.
std::string TableCode(const std::string& code) {
    return code;
}

// The web service takes the text in the URL, whose length is bounded.
const std::string& SendGet(TXmlHttpRequest& http, const std::string& address, const char* path,
                           const std::string& query) {
    const std::string url = address + path + "?v=1.0&" + query;
    // Checked on the finished URL, after percent-encoding, because that is the length that counts.
    // Exactly 2083 bytes still passes.
    if (url.size() > LsGoogleTranslate::MaxUrlLength) {
        throw EHttpRequestError(SysUtils::Format(
            "The text is too long for the service: its request would be a URL of %zu bytes, "
            "and a URL carries at most %zu",
            url.size(), LsGoogleTranslate::MaxUrlLength));
    }
    http.OpenUtf8("GET", url);
    http.Send();
    return http.ResponseUtf8();
}

// APY takes the text as form data, so its length is bounded by APY alone.
const std::string& SendPost(TXmlHttpRequest& http, const std::string& address, const char* path,
                            const std::string& query) {
    // Only the address and path form the URL here, so the URL limit does not apply to the text.
    http.OpenUtf8("POST", address + path);
    http.Send(query);
    return http.ResponseUtf8();
}

// Each byte of the text takes three in the URL.
std::size_t UrlPieceBytes(std::size_t urlBytes) {
    // The floor keeps the unsigned subtraction from wrapping and a piece from shrinking to
    // nothing. With 283 bytes of fixed URL a piece may have (2083 - 283) / 3 = 600 bytes, which
    // fills the URL exactly even if every byte is encoded. From 2035 fixed bytes on, the floor of
    // 16 applies.
    constexpr std::size_t least = 16;
    return urlBytes + 3 * least < LsGoogleTranslate::MaxUrlLength
               ? (LsGoogleTranslate::MaxUrlLength - urlBytes) / 3
               : least;
}

// APY cuts a text into at most ten chunks, each of at least 501 characters
// when several users share its pipe, and drops the rest.
std::size_t ApyPieceBytes(std::size_t) {
    // Ten chunks of 501 characters hold 5010, and 4096 bytes of UTF-8 are at most 4096 characters,
    // so a piece stays below the point where text is dropped. The URL length plays no part.
    return 4096;
}

// The first row is also RowOf's fallback for an unlisted service. Clients keep a pointer to their
// row, which is valid for the whole run of the program.
const TServiceRow ServiceRows[] = {
    {TServiceApi::Ajax, "/ajax/services/language/translate", "/ajax/services/language/detect",
     TableCode, SendGet, LsTranslateAnswer::DetectedLanguage, false, UrlPieceBytes},
    {TServiceApi::Apertium, "/translate", "/identifyLang", LsApertium::EngineCode, SendPost,
     LsTranslateAnswer::IdentifiedLanguage, true, ApyPieceBytes},
};

const TServiceRow& RowOf(TServiceApi api) {
    for (const TServiceRow& row : ServiceRows) {
        if (row.Api == api) {
            return row;
        }
    }
    return ServiceRows[0];
}

}  // namespace

namespace LsGoogleTranslate {

// The length is passed explicitly, without the NUL. Both arguments are constants, so the view is
// ready before any dynamic initialisation could ask for the table.
const std::string_view LanguageText(LanguageRows, sizeof(LanguageRows) - 1);

int IndexOfName(std::string_view name) {
    return IndexOf(name, &TLanguage::Name);
}

int IndexOfCode(std::string_view code) {
    return IndexOf(code, &TLanguage::Code);
}

}  // namespace LsGoogleTranslate

// Deriving from EHttpRequestError lets a handler for ordinary request failures catch this too,
// while Part and Parts tell how far the translation got.
ETranslatePartError::ETranslatePartError(int part, int parts, const std::string& reason)
    : EHttpRequestError(SysUtils::Format("Part %d of %d: %s", part, parts, reason.c_str())),
      Part(part),
      Parts(parts) {}

TLsGoogleTranslate::TLsGoogleTranslate() : TLsGoogleTranslate(LsTranslateSettings::Service()) {}

// The address is copied and the service row fixed here, so a client keeps its service for life;
// changed settings reach only clients created afterwards. The default languages are looked up by
// name, giving rows 22 and 15 of the present table.
TLsGoogleTranslate::TLsGoogleTranslate(const LsTranslateSettings::TService& service)
    : FServiceAddress(service.Address),
      FService(&RowOf(service.Api)),
      FFromLanguage(LsGoogleTranslate::IndexOfName("英文")),
      FToLanguage(LsGoogleTranslate::IndexOfName("中文(简体)")) {}

int TLsGoogleTranslate::LanguageCount() {
    return static_cast<int>(LanguageList().size());
}

std::string TLsGoogleTranslate::LanguageName(int index) {
    return IsRow(index) ? LanguageList()[static_cast<std::size_t>(index)].Name : std::string();
}

std::string TLsGoogleTranslate::LanguageCode(int index) {
    return IsRow(index) ? RowCode(index) : std::string();
}

void TLsGoogleTranslate::SetFromLanguage(int value) {
    // Together with the constructor's lookups this keeps the stored index a valid row, so the
    // overloads without row arguments do not fail on it.
    if (IsRow(value)) {
        FFromLanguage = value;
    }
}

void TLsGoogleTranslate::SetToLanguage(int value) {
    if (IsRow(value)) {
        FToLanguage = value;
    }
}

std::string TLsGoogleTranslate::Translate(const std::string& text) {
    return Translate(text, FFromLanguage, FToLanguage);
}

std::string TLsGoogleTranslate::TranslateUtf8(const std::string& text) {
    return TranslateUtf8(text, FFromLanguage, FToLanguage);
}

std::string TLsGoogleTranslate::Translate(const std::string& text, int from, int to) {
    // Tested here as well as in the UTF-8 method, so that unchanged text comes back byte for byte
    // without a trip through UTF-8 and back.
    if (from == to) {
        return text;
    }
    return CodePage::Utf8ToAnsi(TranslateUtf8(CodePage::AnsiToUtf8(text), from, to));
}

std::string TLsGoogleTranslate::TranslateUtf8(const std::string& text, int from, int to) {
    // Rows are compared, not codes: 菲律宾文 and 他加禄文 share the code tl but are different rows, so
    // that pair still goes to the service.
    if (from == to) {
        return text;
    }
    const auto code = [this](int row) { return FService->LanguageCode(RowCode(row)); };
    // The separator between the two codes is a vertical bar, already percent-encoded because this
    // part is appended to the query without further encoding.
    const std::string langPair = "&langpair=" + code(from) + "%7C" + code(to);
    // Builds the URL that SendGet would form around an empty text, so its size is what is left
    // unavailable to the text. A change to SendGet's fixed parameters must be repeated here.
    const std::size_t urlBytes =
        (FServiceAddress + FService->TranslatePath + "?v=1.0&q=" + langPair).size();
    const std::vector<TextPieces::TPiece> pieces =
        TextPieces::Split(text, FService->PieceBytes(urlBytes));
    // A text the service takes whole goes as it stands, blanks and all.
    if (pieces.size() <= 1) {
        // Passes the original text, not the single piece. A request failure here keeps its own
        // exception type, as there is no part number to report.
        return TranslatePiece(text, langPair).value_or(Utf8(NoTranslation));
    }
    std::string translation;
    const int parts = static_cast<int>(pieces.size());
    for (int part = 1; part <= parts; ++part) {
        const TextPieces::TPiece& piece = pieces[static_cast<std::size_t>(part - 1)];
        translation += piece.Before;
        // A piece holding blanks alone costs no request, yet it counts in the part numbers and its
        // blanks are kept.
        if (!piece.Text.empty()) {
            std::optional<std::string> translated;
            try {
                translated = TranslatePiece(piece.Text, langPair);
            } catch (const Exception& error) {
                // Any library exception from the piece, including a cancelled request, is rethrown
                // with its position. The translation gathered so far is dropped, so a caller gets
                // a whole result or none.
                throw ETranslatePartError(part, parts, error.Message());
            }
            if (!translated) {
                // The engine lacks the pair, or stopped in the middle.
                if (part == 1) {
                    // Nothing has been translated yet, so the pair counts as unsupported and the
                    // fixed text is the answer. Later on, the same reply would leave a
                    // half-finished text and raises instead.
                    return Utf8(NoTranslation);
                }
                throw ETranslatePartError(part, parts, "the service gave no translation");
            }
            translation += *translated;
        }
        translation += piece.After;
    }
    return translation;
}

std::string TLsGoogleTranslate::TranslateUtf8(const std::string& text,
                                              const std::vector<int>& route) {
    std::string translation = text;
    // Each step joins two neighbouring rows: a route of three rows makes two translations, the
    // second fed with the first's result. A route of one row or none returns the text unchanged.
    for (std::size_t step = 1; step < route.size(); ++step) {
        translation = TranslateUtf8(translation, route[step - 1], route[step]);
        // Without this stop the next step would translate the message itself, and callers could no
        // longer recognise it.
        if (translation == Utf8(NoTranslation)) {
            break;
        }
    }
    return translation;
}

std::string TLsGoogleTranslate::LanguagePairsAnswer() {
    // Goes to the request object directly, since the service's send function would add a query or
    // post a form. The answer is returned as a copy, so it outlives later requests.
    FXmlHttp.OpenUtf8("GET", FServiceAddress + LsTranslateSettings::EngineProbePath);
    FXmlHttp.Send();
    return FXmlHttp.ResponseUtf8();
}

std::optional<std::string> TLsGoogleTranslate::TranslatePiece(std::string_view text,
                                                              const std::string& langPair) {
    // Only the text is encoded; the language pair arrives ready for the query. The answer is
    // parsed at once, before another request can use the same object.
    return LsTranslateAnswer::TranslatedText(Request(
        FService->TranslatePath, "q=" + LsGoogleTranslate::EncodeUrlTextUtf8(text) + langPair));
}

std::string TLsGoogleTranslate::DetectLanguage(const std::string& text) {
    return CodePage::Utf8ToAnsi(DetectLanguageUtf8(CodePage::AnsiToUtf8(text)));
}

std::string TLsGoogleTranslate::DetectLanguageUtf8(const std::string& text) {
    return DetectLanguageUtf8(text, FToLanguage);
}

std::string TLsGoogleTranslate::DetectLanguageUtf8(const std::string& text, int to) {
    // The service is asked first even where offline detection exists, so a failed request raises
    // here and does not fall through to CLD2.
    const std::optional<std::string> language = DetectedLanguage(text);
    int row = -1;
    if (language) {
        // Simplified Chinese shows as its code, not a name.
        if (AnsiText::LowerAscii(*language) == "zh-cn") {
            return *language;
        }
        row = LsGoogleTranslate::IndexOfCode(*language);
        if (row < 0) {
            // A code outside the table has no name to render, so it is returned without a second
            // request.
            return *language;
        }
    } else if (FService->DetectsOffline) {
        // Reached only when the service answered but named no language. A CLD2 code that the table
        // lacks leaves the row at -1, which gives the unknown-language text.
        row = LsGoogleTranslate::IndexOfCode(LsLanguageDetect::TableCode(text));
    }
    // Rendering the name can cost a second request, so detection may still raise after the
    // language itself is known.
    return row < 0 ? Utf8(UnknownLanguage) : NameInLanguage(row, to);
}

// The row's Chinese name, rendered in language `to` where the service can.
std::string TLsGoogleTranslate::NameInLanguage(int row, int to) {
    const std::string name = CodePage::AnsiToUtf8(LanguageName(row));
    // The names are Chinese, hence the fixed source row. When `to` is that same row, the name
    // comes straight back without a request. Only a missing translation falls back to the table's
    // name; a failed request raises.
    const std::string rendered =
        TranslateUtf8(name, LsGoogleTranslate::IndexOfName("中文(简体)"), to);
    return rendered == Utf8(NoTranslation) ? name : rendered;
}

std::string TLsGoogleTranslate::DetectLanguageOfflineUtf8(const std::string& text) {
    // Uses no member of the client, so it can run while a request is under way on another thread.
    const int row = LsGoogleTranslate::IndexOfCode(LsLanguageDetect::TableCode(text));
    return CodePage::AnsiToUtf8(row < 0 ? UnknownLanguage : LanguageName(row));
}

const std::string& TLsGoogleTranslate::Request(const char* path, const std::string& query) {
    return FService->Send(FXmlHttp, FServiceAddress, path, query);
}

std::optional<std::string> TLsGoogleTranslate::DetectedLanguage(const std::string& text) {
    // The text goes out in one request, not in pieces, so for the web service SendGet's URL limit
    // bounds what can be detected.
    std::optional<std::string> language = FService->DetectedLanguage(
        Request(FService->DetectPath, "q=" + LsGoogleTranslate::EncodeUrlTextUtf8(text)));
    if (language) {
        // The table lookup compares whole strings, so a blank around the code would make a known
        // language look unlisted.
        language = SysUtils::Trim(*language);
    }
    return language;
}
