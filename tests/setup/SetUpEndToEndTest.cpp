// The installer and the IDE host meet only in the registry: the window
// registers the build's libraries, and the host started on the same hive
// loads them and shows the add-in's menu, until the window removes them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStringList>

#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/CodePage.h"
#include "platform/winapi/ModulePath.h"
#include "setup/FrmSetUp.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempHive.h"

namespace {

using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// The host's main menu as it prints it (UTF-8), one item a line, two blanks
// a level.
std::string HostMenu(const QString& ide) {
    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    host.setProcessEnvironment(environment);
    host.start(FromAnsi(ModulePath::ExeFolder()) + QStringLiteral("idehost"),
               {QStringLiteral("--ide"), ide, QStringLiteral("--print-menu")});
    const bool finished = host.waitForFinished(120000);
    EXPECT_TRUE(finished) << "idehost --ide " << ide.toStdString() << " did not finish";
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    return host.readAllStandardOutput().toStdString();
}

std::string Utf8(const char* ansi) {
    return CodePage::AnsiToUtf8(ansi);
}

TEST(SetUpEndToEndTest, TheHostsLoadTheAddInOnceRegisteredAndNoLongerOnceRemoved) {
    TempHive hive;
    MessageBoxRecorder boxes;
    const std::string menu = Utf8("\n青岚工具\n");
    const std::string menuWithEntries = Utf8("\n青岚工具\n  加密工具\n");
    const std::string activeX = Utf8("\n  D2007 ActiveX Control向导\n");

    // A first start leaves the IDE's key, as an installed IDE has it.
    EXPECT_THAT(HostMenu(QStringLiteral("7")), Not(HasSubstr(menu)));
    EXPECT_THAT(HostMenu(QStringLiteral("2007")), Not(HasSubstr(menu)));

    // The libraries are looked for beside this program, in the build's bin.
    TForm1 form;
    ASSERT_EQ(ToAnsi(form.Label1->text()), "  检测列表：\r\n     Delphi2007\r\n     Delphi7");
    ASSERT_EQ(ToAnsi(form.RzButton1->text()), "开启");

    form.RzButton1->click();
    EXPECT_THAT(boxes.Boxes,
                ElementsAre(Field(&RecordedBox::Text, "安装成功\r\nDelphi2007\r\nDelphi7\r\n")));
    const std::string menu7 = HostMenu(QStringLiteral("7"));
    EXPECT_THAT(menu7, HasSubstr(menuWithEntries));
    EXPECT_THAT(menu7, Not(HasSubstr(activeX)));
    const std::string menu2007 = HostMenu(QStringLiteral("2007"));
    EXPECT_THAT(menu2007, HasSubstr(menuWithEntries));
    EXPECT_THAT(menu2007, HasSubstr(activeX));

    form.RzButton1->click();
    EXPECT_EQ(boxes.Boxes.back().Text, "已经取消\r\nDelphi2007\r\nDelphi7\r\n");
    EXPECT_THAT(HostMenu(QStringLiteral("7")), Not(HasSubstr(menu)));
    EXPECT_THAT(HostMenu(QStringLiteral("2007")), Not(HasSubstr(menu)));
    EXPECT_THAT(boxes.Errors, IsEmpty());
}

}  // namespace
