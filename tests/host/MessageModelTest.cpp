// The Messages view's lines: the newest kept up to the limit, the dropped
// ones counted in a first line, long lines cut; views hear of it in batches
// that Qt's model checker finds consistent.

#include "host/MessageModel.h"

#include "platform/winapi/AnsiQString.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <ostream>
#include <string>
#include <vector>

namespace {

QStringList Shown(const TMessageModel& model) {
    QStringList lines;
    for (int row = 0; row < model.rowCount(); ++row) {
        lines << model.index(row).data().toString();
    }
    return lines;
}

struct BoundCase {
    const char* Name;
    std::size_t Limit;
    // Lines added between two turns of the event loop.
    std::vector<int> Batches;
    QStringList Expected;
};

void PrintTo(const BoundCase& c, std::ostream* os) {
    *os << c.Name;
}

class MessageBoundTest : public testing::TestWithParam<BoundCase> {};

TEST_P(MessageBoundTest, TheNewestLinesAreKeptAndTheDroppedCounted) {
    const BoundCase& c = GetParam();
    TMessageModel model(c.Limit);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    int added = 0;
    for (const int batch : c.Batches) {
        for (int line = 0; line < batch; ++line) {
            model.AddTool("", std::to_string(++added), "", 0, 0, nullptr);
        }
        model.Flush();
    }
    EXPECT_EQ(Shown(model), c.Expected);
}

QString Dropped(int count) {
    return QStringLiteral(u"… 已省略较早的 %1 行").arg(count);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, MessageBoundTest,
    testing::Values(
        BoundCase{"UnderTheLimit", 3, {2}, {QStringLiteral("1"), QStringLiteral("2")}},
        BoundCase{"AtTheLimit",
                  3,
                  {1, 2},
                  {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}},
        BoundCase{"OverInOneBatch",
                  3,
                  {5},
                  {Dropped(2), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}},
        BoundCase{"OverAcrossBatches",
                  3,
                  {2, 2, 3},
                  {Dropped(4), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")}},
        BoundCase{"ABatchDropsAllThatWasShown",
                  2,
                  {2, 5},
                  {Dropped(5), QStringLiteral("6"), QStringLiteral("7")}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Until views hear of a batch they may still ask for the rows they know;
// a row dropped since then is no row, never another line.
TEST(MessageModelTest, ARowDroppedBeforeViewsHeardIsNone) {
    TMessageModel model(2);
    model.AddTool("", "old 1", "", 0, 0, nullptr);
    model.AddTool("", "old 2", "", 0, 0, nullptr);
    model.Flush();
    model.AddTool("", "new 1", "", 0, 0, nullptr);
    EXPECT_EQ(model.RowAt(0), nullptr);
    EXPECT_EQ(model.RowAt(1)->Text, "old 2");
    EXPECT_EQ(model.rowCount(), 2);
}

TEST(MessageModelTest, ALongLineIsCutBetweenCharacters) {
    TMessageModel model;
    std::string text = "a";
    for (int count = 0; count < 1500; ++count) {
        text += ToAnsi(QStringLiteral("中"));
    }
    model.AddTool("", text, "", 0, 0, nullptr);
    model.Flush();
    EXPECT_EQ(model.RowAt(0)->Text.size(), TMessageModel::kMaxTextBytes - 1);
    EXPECT_EQ(Shown(model),
              QStringList{QStringLiteral("a") + QString(999, QChar(u'中')) + QChar(u'…')});
}

}  // namespace
