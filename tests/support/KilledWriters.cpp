#include "support/KilledWriters.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "support/FileSizeLimit.h"

namespace {

unsigned Seed() {
    return std::random_device{}();
}

// Runs save(first), save(first + 1) ... in a child process that reports each
// finished save with a byte over a pipe, and kills it with SIGKILL once
// `delay` has passed. Returns how many saves were reported finished.
int SavesBeforeKill(const VersionedFile& file, int first, std::chrono::microseconds delay) {
    int reports[2];
    if (::pipe(reports) != 0) {
        return -1;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(reports[0]);
        try {
            for (int version = first;; ++version) {
                file.Save(version);
                if (::write(reports[1], "+", 1) != 1) {
                    break;
                }
            }
        } catch (...) {
        }
        ::_exit(1);
    }
    ::close(reports[1]);
    int finished = 0;
    char marks[256];
    const auto deadline = std::chrono::steady_clock::now() + delay;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        pollfd ready{reports[0], POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(left.count())) > 0) {
            const ssize_t read = ::read(reports[0], marks, sizeof marks);
            if (read <= 0) {
                break;
            }
            finished += static_cast<int>(read);
        }
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Reports written before the kill.
    for (ssize_t read; (read = ::read(reports[0], marks, sizeof marks)) > 0;) {
        finished += static_cast<int>(read);
    }
    ::close(reports[0]);
    // A writer that stopped by itself failed to save.
    return WIFSIGNALED(status) ? finished : -1;
}

}  // namespace

void CheckSavesSurviveKills(const VersionedFile& file, int saves) {
    const unsigned seed = Seed();
    SCOPED_TRACE(testing::Message() << "random seed " << seed);
    std::mt19937 random(seed);
    // Kills land anywhere in the first few saves of a writer, however fast
    // the machine saves.
    const auto started = std::chrono::steady_clock::now();
    file.Save(0);
    const auto oneSave = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
    std::uniform_int_distribution<long> delay(0, 1000 + 4 * oneSave.count());
    int saved = 0;
    while (saved < saves) {
        const int finished =
            SavesBeforeKill(file, saved + 1, std::chrono::microseconds(delay(random)));
        ASSERT_GE(finished, 0);
        const int version = file.Version();
        // The save under way at the kill may have landed.
        ASSERT_TRUE(version == saved + finished || version == saved + finished + 1)
            << "after " << saved << " saves, " << finished << " more reported, the file holds "
            << version;
        saved = version;
    }
}

void CheckSavesSurviveFullDisk(const VersionedFile& file, int saves, long size) {
    const unsigned seed = Seed();
    SCOPED_TRACE(testing::Message() << "random seed " << seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> cap(0, size);
    file.Save(0);
    int version = 0;
    for (int next = 1; next <= saves; ++next) {
        const bool killed =
            KilledPastFileSize(static_cast<rlim_t>(cap(random)), [&] { file.Save(next); });
        if (!killed) {
            version = next;
        }
        ASSERT_EQ(file.Version(), version) << "cap hit: " << killed;
    }
    {
        const FileSizeLimit full(static_cast<rlim_t>(cap(random) % size));
        EXPECT_ANY_THROW(file.Save(version + 1));
    }
    EXPECT_EQ(file.Version(), version);
}
