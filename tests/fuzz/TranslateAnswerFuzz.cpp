// The translation service's answers: any bytes give a result or none, never
// an exception; and a text wrapped as the service wraps it, escaped either
// way JSON allows, comes back as it was.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "addin/translate/LsTranslateAnswer.h"

#include <QString>

namespace {

// The answer as the request gives it: UTF-8 bytes, every character of the
// text written out or, with asciiOnly, as \u escapes.
std::string Answer(const char* member, const std::string& utf8, bool asciiOnly) {
    nlohmann::json answer;
    answer["responseData"][member] = utf8;
    answer["responseStatus"] = 200;
    return answer.dump(-1, ' ', asciiOnly);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    LsTranslateAnswer::TranslatedText(bytes);
    LsTranslateAnswer::DetectedLanguage(bytes);
    LsTranslateAnswer::IdentifiedLanguage(bytes);

    // Any text: the bytes read as UTF-8, a broken sequence as U+FFFD.
    const std::string text =
        QString::fromUtf8(bytes.data(), static_cast<qsizetype>(size)).toStdString();
    for (const bool asciiOnly : {false, true}) {
        FUZZ_CHECK(LsTranslateAnswer::TranslatedText(Answer("translatedText", text, asciiOnly)) ==
                   text);
        FUZZ_CHECK(LsTranslateAnswer::DetectedLanguage(Answer("language", text, asciiOnly)) ==
                   text);
    }
    return 0;
}
