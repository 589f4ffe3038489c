// The edit box's whole text: ANSI, lines separated by CR LF.

#include "platform/vcl/Memo.h"

#include <gtest/gtest.h>

namespace {

TEST(MemoTest, TheWholeTextSeparatesLinesByCrLfBothWays) {
    TMemo memo;
    memo.SetText("第一行\r\nsecond\r\n");
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("第一行\nsecond\n"));
    EXPECT_EQ(memo.Text(), "第一行\r\nsecond\r\n");
    memo.SetText("");
    EXPECT_EQ(memo.Text(), "");
}

}  // namespace
