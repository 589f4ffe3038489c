// The translation service's answers in every shape they can take: texts of
// \u escapes in long runs, lone surrogates among them; numbers of any length
// and exponent; a language that is a string, a number, a list, an object or
// nothing; identification answers of any scores. No answer throws; a text
// comes back as it was sent, and one with a lone surrogate is no answer.
// Open: an answer holding a number beyond a double's range is no answer
// either, whatever else it holds (nlohmann/json refuses the number); those
// answers are only run (regressions/AnswerShapesFuzz/open/).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "FuzzCheck.h"
#include "FuzzReader.h"
#include "addin/translate/LsTranslateAnswer.h"
#include "platform/rtl/Utf8.h"

namespace {

// A JSON number: sign, digits, fraction and exponent of any length.
std::string Number(FuzzReader& input) {
    std::string number = input.Choice(2) == 0 ? "" : "-";
    auto digits = [&input](bool leading) {
        std::string run;
        const std::string text = input.Text();
        for (const char c : text) {
            run += static_cast<char>('0' + static_cast<unsigned char>(c) % 10);
        }
        if (run.empty()) {
            run = "7";
        }
        if (leading && run.size() > 1 && run[0] == '0') {
            run[0] = '1';
        }
        return run;
    };
    number += digits(true);
    if (input.Choice(2) == 1) {
        number += "." + digits(false);
    }
    if (input.Choice(2) == 1) {
        static const char* const Marks[] = {"e", "E", "e+", "e-", "E-"};
        number += Marks[input.Choice(5)] + digits(false);
    }
    return number;
}

struct EscapedText {
    std::string Json;  // between the quotes
    std::u16string Units;
};

// Characters written out or as \u escapes, in runs of up to 255 alike.
EscapedText Escaped(FuzzReader& input) {
    EscapedText text;
    while (!input.AtEnd() && input.Choice(8) != 0) {
        const int run = input.Byte() + 1;
        const auto unit = static_cast<char16_t>(input.Byte() << 8 | input.Byte());
        const bool escaped = input.Choice(4) != 0;
        for (int i = 0; i < run; ++i) {
            if (escaped || unit < 0x20 || unit == '"' || unit == '\\' ||
                (unit >= 0xD800 && unit <= 0xDFFF)) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(unit));
                text.Json += escape;
            } else {
                Utf8::Append(text.Json, unit);
            }
            text.Units += unit;
        }
    }
    return text;
}

// The text the units spell, UTF-8; nullopt with a lone surrogate.
std::optional<std::string> Spelt(const std::u16string& units) {
    std::string utf8;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t code = units[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            return std::nullopt;
        }
        Utf8::Append(utf8, code);
    }
    return utf8;
}

// Any JSON value, shallow.
std::string Value(FuzzReader& input, int depth = 0) {
    switch (input.Choice(depth < 3 ? 7 : 5)) {
        case 0:
            return "\"" + Escaped(input).Json + "\"";
        case 1:
            return Number(input);
        case 2:
            return input.Choice(2) == 0 ? "true" : "false";
        case 3:
            return "null";
        case 4:
            return "\"\"";
        case 5:
            return "[" + Value(input, depth + 1) + "," + Value(input, depth + 1) + "]";
        default:
            return "{\"" + Escaped(input).Json + "\":" + Value(input, depth + 1) + "}";
    }
}

std::string Answer(const std::string& member, const std::string& value, const std::string& status) {
    return "{\"responseData\":{\"" + member + "\":" + value + ",\"confidence\":" + status +
           "},\"responseDetails\":null,\"responseStatus\":" + status + "}";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzReader input(data, size);
    const std::string status = Number(input);

    const EscapedText sent = Escaped(input);
    const std::optional<std::string> expected = Spelt(sent.Units);
    const std::string answer = Answer("translatedText", "\"" + sent.Json + "\"", status);
    const std::optional<std::string> translated = LsTranslateAnswer::TranslatedText(answer);
    if (std::isfinite(std::strtod(status.c_str(), nullptr))) {
        FUZZ_CHECK(translated == expected);
    }

    const std::string language = Value(input);
    LsTranslateAnswer::DetectedLanguage(Answer("language", language, status));
    LsTranslateAnswer::TranslatedText("{\"responseData\":" + language + "}");

    std::string scores = "{";
    while (!input.AtEnd()) {
        scores += (scores.size() > 1 ? ",\"" : "\"") + Escaped(input).Json + "\":" + Value(input);
    }
    LsTranslateAnswer::IdentifiedLanguage(scores + "}");
    return 0;
}
