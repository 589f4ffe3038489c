// Several processes on one hive: writers that run at once, and writers that
// die in the middle of a write, killed or stopped by a full disk.

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/winapi/CodePage.h"
#include "platform/winapi/HiveFile.h"
#include "platform/winapi/Registry.h"
#include "support/KilledWriters.h"
#include "support/TempHive.h"
#include "support/TemporaryFolder.h"

namespace {

constexpr const char* Key = "Software\\Borland\\BDS\\5.0\\Experts";

std::string Name(int writer, int index) {
    return "W" + std::to_string(writer) + "_" + std::to_string(index);
}

std::string Data(int writer, int index) {
    return "\"C:\\青岚\\" + std::to_string(writer * 1000 + index) + "\"";
}

// Runs `body` in a child process, which exits with 0 when `body` succeeds.
pid_t Spawn(const std::function<bool()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        bool succeeded = false;
        try {
            succeeded = body();
        } catch (...) {
        }
        ::_exit(succeeded ? 0 : 1);
    }
    return pid;
}

int ExitStatus(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// `Writers` processes at once each write `Values` values to a key of their own;
// every other one names the hive through a link.
void CheckWritersRunningAtOnceLoseNoValue(int Writers, int Values) {
    TempHive hive;
    const std::string link = hive.Folder() + "/link.reg";
    ASSERT_EQ(::symlink("HKCU.reg", link.c_str()), 0);
    constexpr int ValuesAKey = 10;
    int start[2];
    ASSERT_EQ(::pipe(start), 0);

    std::vector<pid_t> children(Writers);
    for (int writer = 0; writer < Writers; ++writer) {
        children[writer] = Spawn([&, writer] {
            ::close(start[1]);
            if (writer % 2 == 1) {
                ::setenv("LS_REGISTRY", link.c_str(), 1);
            }
            char go;
            if (::read(start[0], &go, 1) != 0) {
                return false;
            }
            // Each writer fills a key of its own and now and then creates a
            // key below it, so keys and values race alike.
            const std::string own = std::string("\\") + Key + "\\W" + std::to_string(writer);
            TRegistry registry;
            for (int index = 0; index < Values; ++index) {
                if (index % ValuesAKey == 0 &&
                    (!registry.OpenKey(own, true) || !registry.OpenKey(Name(writer, index), true) ||
                     !registry.OpenKey(own, false))) {
                    return false;
                }
                registry.WriteString(Name(writer, index), Data(writer, index));
            }
            return true;
        });
        ASSERT_GT(children[writer], 0);
    }
    ::close(start[0]);
    ::close(start[1]);  // all start now
    for (const pid_t child : children) {
        EXPECT_EQ(ExitStatus(child), 0);
    }

    // One read for all checks: a read through TRegistry parses the whole hive.
    const auto snapshot = HiveFile::Read(hive.Path());
    const RegHive::Key& root = *snapshot;
    for (int writer = 0; writer < Writers; ++writer) {
        const RegHive::Key* own = root.Find(
            {"Software", "Borland", "BDS", "5.0", "Experts", "W" + std::to_string(writer)});
        ASSERT_NE(own, nullptr) << writer;
        std::vector<std::pair<std::string, std::string>> values, expectedValues;
        std::vector<std::string> keys, expectedKeys;
        for (const RegHive::Value& value : own->Values()) {
            values.emplace_back(value.Name, value.Data);
        }
        for (const RegHive::Key& key : own->SubKeys()) {
            keys.push_back(key.Name);
        }
        for (int index = 0; index < Values; ++index) {
            expectedValues.emplace_back(Name(writer, index),
                                        CodePage::AnsiToUtf8(Data(writer, index)));
            if (index % ValuesAKey == 0) {
                expectedKeys.push_back(Name(writer, index));
            }
        }
        EXPECT_EQ(values, expectedValues) << writer;
        EXPECT_EQ(keys, expectedKeys) << writer;
    }
}

TEST(RegistryProcessTest, WritersRunningAtOnceLoseNoValue) {
    CheckWritersRunningAtOnceLoseNoValue(4, 25);
}

// The slowest test of the suite (about 30 s): each of the 4,000 writes reads,
// parses, writes and syncs the whole hive.
TEST(RegistryProcessTest, EightWritersOfFiveHundredValuesLoseNone) {
    CheckWritersRunningAtOnceLoseNoValue(8, 500);
}

// Events on the temporary file writers fill beside the hive, and the reports
// of a child that writes over a pipe (one byte a completed write).
class WriterWatch {
public:
    WriterWatch(const std::string& folder, int reports)
        : FEvents(::inotify_init1(IN_CLOEXEC)), FReports(reports) {
        ::inotify_add_watch(FEvents, folder.c_str(),
                            IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM);
    }
    ~WriterWatch() { ::close(FEvents); }
    WriterWatch(const WriterWatch&) = delete;
    WriterWatch& operator=(const WriterWatch&) = delete;

    int Reported() const { return FReported; }

    // Blocks until `event` has happened to the temporary file in the write
    // after the first one reported; false when the writer ended before.
    bool WaitFor(std::uint32_t event) {
        for (;;) {
            pollfd fds[2] = {{FEvents, POLLIN, 0}, {FReports, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                return false;
            }
            if (fds[1].revents != 0) {
                char mark;
                if (::read(FReports, &mark, 1) != 1) {
                    return false;
                }
                ++FReported;
            }
            if (fds[0].revents != 0 && Happened(event) && FReported > 0) {
                return true;
            }
        }
    }

private:
    static bool IsTemporary(std::string_view name) {
        return name.starts_with("HKCU.reg.~") && name.ends_with(".tmp");
    }
    bool Happened(std::uint32_t event) {
        alignas(inotify_event) char buffer[4096];
        const ssize_t size = ::read(FEvents, buffer, sizeof buffer);
        bool happened = false;
        for (ssize_t at = 0; at < size;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            happened |= (e->mask & event) != 0 && e->len > 0 && IsTemporary(e->name);
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
        return happened;
    }

    int FEvents;
    int FReports;
    int FReported = 0;
};

TEST(RegistryProcessTest, WriterKilledMidWriteLeavesAWholeHive) {
    TempHive hive;
    const std::string bulk(2 << 20, 'x');
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey("Software\\Bulk", true));
        registry.WriteString("Bulk", bulk);
    }
    // The writer dies as it creates, fills, closes and renames the new hive.
    const std::uint32_t moments[] = {IN_CREATE, IN_MODIFY, IN_CLOSE_WRITE, IN_MOVED_FROM};
    for (const std::uint32_t moment : moments) {
        int done[2];
        ASSERT_EQ(::pipe(done), 0);
        WriterWatch watch(hive.Folder(), done[0]);
        const pid_t child = Spawn([&] {
            ::close(done[0]);
            TRegistry registry;
            if (!registry.OpenKey(Key, true)) {
                return false;
            }
            for (int index = 0;; ++index) {
                registry.WriteString(Name(moment, index), Data(moment, index));
                if (::write(done[1], "+", 1) != 1) {
                    return false;
                }
            }
        });
        ASSERT_GT(child, 0);
        ::close(done[1]);
        const bool caught = watch.WaitFor(moment);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(done[0]);
        ASSERT_TRUE(caught) << "event " << moment;

        // Every reported write is in, the hive parses, and the lock is free.
        EXPECT_NO_THROW(HiveFile::Read(hive.Path())) << "event " << moment;
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(Key, false));
        for (int index = 0; index < watch.Reported(); ++index) {
            EXPECT_EQ(registry.ReadString(Name(moment, index)), Data(moment, index));
        }
        registry.WriteString("After", std::to_string(moment));
        EXPECT_EQ(registry.ReadString("After"), std::to_string(moment));
        // That write removed the killed writer's temporary file.
        EXPECT_EQ(TemporaryFolder::EntryNames(hive.Folder()),
                  (std::set<std::string>{"HKCU.reg", "HKCU.reg.lock"}))
            << "event " << moment;
        ASSERT_TRUE(registry.OpenKey("\\Software\\Bulk", false));
        EXPECT_EQ(registry.ReadString("Bulk"), bulk);
    }
}

// Version `version` of a hive: a value that fills several writes' worth of
// the file, beside one that no save touches.
std::string Payload(int version) {
    return std::to_string(version) + ":" +
           std::string(48 << 10, static_cast<char>('a' + version % 26));
}

VersionedFile VersionedHive(const TempHive& hive) {
    return {[](int version) {
                TRegistry registry;
                if (!registry.OpenKey(Key, true)) {
                    throw ERegistryException("cannot open the key");
                }
                registry.WriteString("Payload", Payload(version));
            },
            [&hive] {
                HiveFile::Read(hive.Path());
                TRegistry registry;
                EXPECT_TRUE(registry.OpenKey(Key, false));
                EXPECT_EQ(registry.ReadString("Kept"), "青岚");
                const std::string payload = registry.ReadString("Payload");
                const int version = std::stoi(payload);
                EXPECT_EQ(payload, Payload(version));
                return version;
            }};
}

class RegistryCrashTest : public testing::Test {
protected:
    void SetUp() override {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(Key, true));
        registry.WriteString("Kept", "青岚");
    }

    TempHive Hive;
    VersionedFile File = VersionedHive(Hive);
};

TEST_F(RegistryCrashTest, WritersKilledAtRandomMomentsLeaveTheOldOrTheNewHive) {
    CheckSavesSurviveKills(File, 1000);
}

TEST_F(RegistryCrashTest, WritersStoppedByAFullDiskLeaveTheOldOrTheNewHive) {
    File.Save(0);
    CheckSavesSurviveFullDisk(File, 200, static_cast<long>(Hive.Bytes().size()));
}

}  // namespace
