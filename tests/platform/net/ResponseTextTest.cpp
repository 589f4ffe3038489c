/*
 * Checks how a Content-Type header steers the decoding of a response body: first that the charset
 * is picked out of the header, then that the body comes out as GBK. Both tests walk a table and
 * label each failure with its row.
 */
#include "platform/net/ResponseText.h"

#include <gtest/gtest.h>

namespace {

// The parameter's name matches in any case and position, and quotes and spaces around the value
// are dropped, but the value keeps its own case. A header without the parameter gives an empty
// string.
TEST(ResponseTextTest, FindsTheCharsetParameter) {
    const struct {
        const char* ContentType;
        const char* Charset;
    } cases[] = {
        {"text/html; charset=ISO-8859-1", "ISO-8859-1"},
        {"text/html;charset=gbk", "gbk"},
        {"application/json; Charset = \"UTF-8\" ", "UTF-8"},
        {"text/plain; format=flowed; CHARSET=GB2312; q=1", "GB2312"},
        {"application/json", ""},
        {"text/plain; format=flowed", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResponseText::Charset(c.ContentType), c.Charset) << c.ContentType;
    }
}

// Chinese literals stand for GBK bytes here, so UTF-8 bodies are spelled as escapes. A character
// GBK lacks becomes one '?', even the four-byte one in "a?b", and the text after it survives.
// Literals are split after an escape where the next letter, such as the "e" after \xDF, would be
// read as another hex digit.
TEST(ResponseTextTest, DecodesByTheCharsetIntoGbk) {
    const struct {
        const char* Name;
        const char* ContentType;
        std::string Body;
        std::string Text;
    } cases[] = {
        {"GBK", "text/plain; charset=GBK", "中文a", "中文a"},
        {"GB2312", "text/plain; charset=GB2312", "中文", "中文"},
        {"UTF-8", "application/json; charset=UTF-8", "\xE4\xB8\xAD\xE6\x96\x87", "中文"},
        {"no charset is UTF-8", "application/json", "\xE4\xB8\xAD\xE6\x96\x87", "中文"},
        {"unknown charset is UTF-8", "text/plain; charset=x-none", "\xE4\xB8\xAD", "中"},
        {"ISO-8859-1", "text/html; charset=ISO-8859-1", "caf\xE9", "café"},
        {"ISO-8859-1 GBK lacks", "text/html; charset=iso-8859-1",
         "Stra\xDF"
         "e",
         "Stra?e"},
        {"UTF-8 GBK lacks", "text/plain",
         "a\xF0\x9F\x98\x80"
         "b",
         "a?b"},
        {"broken GBK", "text/plain; charset=GBK",
         "a\xFF"
         "b",
         "a?b"},
        {"empty", "text/plain; charset=GBK", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResponseText::Decode(c.ContentType, c.Body), c.Text) << c.Name;
    }
}

}  // namespace
