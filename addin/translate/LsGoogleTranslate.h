#pragma once
// Unit LsGoogleTranslate: the client of the web translation service and the
// table of the languages the translator offers. Texts are ANSI (GBK).

#include "platform/vcl/Classes.h"

#include <string>

class TLsGoogleTranslate : public TObject {
public:
    TLsGoogleTranslate();
    ~TLsGoogleTranslate() override;
    TLsGoogleTranslate(const TLsGoogleTranslate&) = delete;
    TLsGoogleTranslate& operator=(const TLsGoogleTranslate&) = delete;

    int LanguageCount() const;
    // Empty outside 0 <= index < LanguageCount.
    std::string LanguageName(int index) const;

    // Row indices of the table; a value out of range is ignored.
    int FromLanguage() const { return FFromLanguage; }
    void SetFromLanguage(int value);
    int ToLanguage() const { return FToLanguage; }
    void SetToLanguage(int value);

    std::string Translate(const std::string& text);
    std::string DetectLanguage(const std::string& text);

private:
    int FFromLanguage;
    int FToLanguage;
};

namespace LsGoogleTranslate {

std::string EncodeUrlText(const std::string& text);

}  // namespace LsGoogleTranslate
