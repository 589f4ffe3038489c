// A real client of the hive file: Wine's regedit imports what we write and
// exports it again, and we read its export back to the same values.
// scripts/install-deps installs wine64: without it this test fails and says
// so, it never skips.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>

#include "platform/winapi/RegText.h"
#include "support/TemporaryFolder.h"

namespace {

const char* const Wine = "/usr/lib/wine/wine64";
const char* const WineServer = "/usr/lib/wine/wineserver64";

// A prefix of its own, no dialogs for Mono or Gecko, no display, no chatter;
// the wine server goes with the prefix.
class WinePrefix {
public:
    WinePrefix() : FPrefix(FFolder.File("prefix")) {}
    // A server that has ended already leaves nothing to stop.
    ~WinePrefix() {
        [[maybe_unused]] const int status =
            std::system((Environment() + WineServer + " -k").c_str());
    }

    std::string WindowsPath(const std::string& path) const {
        std::string windows = "Z:" + path;
        for (char& c : windows) {
            c = c == '/' ? '\\' : c;
        }
        return windows;
    }

    // Runs `regedit` with `arguments`; its exit status, output in `log`.
    int Regedit(const std::string& arguments) const {
        const int status = std::system((Environment() + Wine + " regedit " + arguments + " >>'" +
                                        FFolder.File("wine.log") + "' 2>&1")
                                           .c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Log() const { return TemporaryFolder::Contents(FFolder.File("wine.log")); }

private:
    std::string Environment() const {
        return "WINEPREFIX='" + FPrefix +
               "' WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' DISPLAY= ";
    }

    TemporaryFolder FFolder;
    std::string FPrefix;
};

// Every value under the root: key path and name (folded) to type and data.
using Values =
    std::map<std::pair<std::string, std::string>, std::tuple<std::string, bool, std::string>>;

void Collect(const RegHive::Key& key, const std::string& path, Values& values) {
    for (const RegHive::Value& value : key.Values()) {
        values[{path, RegHive::FoldedName(value.Name)}] = {value.Name, value.IsString, value.Data};
    }
    for (const RegHive::Key& sub : key.SubKeys()) {
        Collect(sub, path + '\\' + RegHive::FoldedName(sub.Name), values);
    }
}

Values Collect(const RegHive::Key& root) {
    Values values;
    Collect(root, "", values);
    return values;
}

TEST(RegeditInteropTest, WinesRegeditImportsOurFileAndItsExportReadsBack) {
    ASSERT_EQ(std::system((std::string("test -x ") + Wine).c_str()), 0)
        << Wine << " is missing: scripts/install-deps installs wine64";

    RegHive::Key ours;
    const RegHive::KeyPath tool = {"Software", "LsIDETools", "\xE9\x9D\x92\xE5\xB2\x9A"};
    ours.Create(tool);
    ours.Create({"Software", "LsIDETools", "Empty"});
    RegHive::Key& key = *ours.Find(tool);
    key.SetString("", "\xE9\xBB\x98\xE8\xAE\xA4");
    key.SetString("\xE8\xB7\xAF\xE5\xBE\x84", "C:\\Program Files\\\"quoted\"\\LsIDETools.dll");
    key.SetString("Lines", "\xE7\xAC\xAC\xE4\xB8\x80\r\n\xE7\xAC\xAC\xE4\xBA\x8C\nlast");
    key.SetRaw("Count", "dword:0000002a");
    key.SetRaw("Expand", "hex(2):25,00,50,00,41,00,54,00,48,00,25,00,00,00");
    std::string binary = "hex:00";
    for (int byte = 1; byte < 100; ++byte) {
        binary +=
            ',' + std::string(1, "0123456789abcdef"[byte / 16]) + "0123456789abcdef"[byte % 16];
    }
    key.SetRaw("Binary", binary);

    const WinePrefix wine;
    const TemporaryFolder files;
    TemporaryFolder::Put(files.File("ours.reg"), RegText::Format(ours));
    ASSERT_EQ(wine.Regedit("/S '" + wine.WindowsPath(files.File("ours.reg")) + "'"), 0)
        << wine.Log();
    ASSERT_EQ(wine.Regedit("/E '" + wine.WindowsPath(files.File("theirs.reg")) +
                           "' 'HKEY_CURRENT_USER\\Software\\LsIDETools'"),
              0)
        << wine.Log();

    const RegHive::Key theirs =
        RegText::Parse(TemporaryFolder::Contents(files.File("theirs.reg")), "theirs.reg");
    EXPECT_EQ(Collect(theirs), Collect(ours));
    EXPECT_NE(theirs.Find({"Software", "LsIDETools", "Empty"}), nullptr);
}

}  // namespace
