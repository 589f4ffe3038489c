// The translation service's answers: any bytes give a result or none, never
// an exception; and a text wrapped as the service wraps it, escaped either
// way JSON allows, comes back as it was.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "addin/translate/LsTranslateAnswer.h"
#include "platform/winapi/CodePage.h"

namespace {

// The answer as the request gives it: GBK bytes, every character of the
// text's UTF-8 form written out or, with asciiOnly, as \u escapes.
std::string Answer(const char* member, const std::string& ansi, bool asciiOnly) {
    nlohmann::json answer;
    answer["responseData"][member] = CodePage::AnsiToUtf8(ansi);
    answer["responseStatus"] = 200;
    return CodePage::Utf8ToAnsi(answer.dump(-1, ' ', asciiOnly));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    LsTranslateAnswer::TranslatedText(bytes);
    LsTranslateAnswer::DetectedLanguage(bytes);
    LsTranslateAnswer::IdentifiedLanguage(bytes);

    // A text GBK holds whole: the bytes read as GBK, what GBK lacks as "?".
    const std::string text = CodePage::Utf8ToAnsi(CodePage::AnsiToUtf8(bytes));
    for (const bool asciiOnly : {false, true}) {
        FUZZ_CHECK(LsTranslateAnswer::TranslatedText(Answer("translatedText", text, asciiOnly)) ==
                   text);
        FUZZ_CHECK(LsTranslateAnswer::DetectedLanguage(Answer("language", text, asciiOnly)) ==
                   text);
    }
    return 0;
}
