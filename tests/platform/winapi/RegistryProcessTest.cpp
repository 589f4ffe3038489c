// Several processes on one hive: writers that run at once, and writers that
// die in the middle of a write.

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

#include "platform/winapi/HiveFile.h"
#include "platform/winapi/Registry.h"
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

TEST(RegistryProcessTest, WritersRunningAtOnceLoseNoValue) {
    TempHive hive;
    constexpr int Writers = 4;
    constexpr int Values = 25;
    int start[2];
    ASSERT_EQ(::pipe(start), 0);

    pid_t children[Writers];
    for (int writer = 0; writer < Writers; ++writer) {
        children[writer] = Spawn([&, writer] {
            ::close(start[1]);
            char go;
            if (::read(start[0], &go, 1) != 0) {
                return false;
            }
            TRegistry registry;
            for (int index = 0; index < Values; ++index) {
                // Each writer also creates keys of its own, so keys and values
                // race alike.
                if (!registry.OpenKey(std::string("\\") + Key, true) ||
                    !registry.OpenKey(Name(writer, index), true) ||
                    !registry.OpenKey(std::string("\\") + Key, false)) {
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

    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(Key, false));
    EXPECT_EQ(registry.GetValueNames().size(), static_cast<std::size_t>(Writers * Values));
    for (int writer = 0; writer < Writers; ++writer) {
        for (int index = 0; index < Values; ++index) {
            EXPECT_EQ(registry.ReadString(Name(writer, index)), Data(writer, index))
                << Name(writer, index);
            EXPECT_TRUE(registry.KeyExists(Name(writer, index))) << Name(writer, index);
        }
    }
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

}  // namespace
