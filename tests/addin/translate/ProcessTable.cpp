/*
 * Finds processes by scanning the numeric directories of /proc, and finds listening sockets by
 * matching a process's open socket inodes against the kernel's TCP tables. The queries keep no
 * state between calls, so each answer is a snapshot that may be outdated when it is used. Waiting
 * for an end does not go through /proc: it opens a descriptor for each process and polls them one
 * after another against a common deadline.
 */
#include "ProcessTable.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string. The stream is read to its end because
// files in /proc generally report a size of zero.
std::string FileText(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

struct TStat {
    pid_t Parent = 0;
    pid_t Group = 0;
};

// /proc/<pid>/stat: "pid (name) state ppid pgrp ..."; the name may hold
// blanks and parentheses, so the fields are counted from the last ')'.
bool ReadStat(pid_t process, TStat& stat) {
    const std::string text = FileText(fs::path("/proc") / std::to_string(process) / "stat");
    // In "42 (a) b) S 7 42" the last ')' is the one before " S", so state S, parent 7 and group 42
    // follow it. Empty text, as from a process that ended after it was listed, has no ')' at all.
    const std::size_t nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos) {
        return false;
    }
    std::istringstream fields(text.substr(nameEnd + 1));
    std::string state;
    return static_cast<bool>(fields >> state >> stat.Parent >> stat.Group);
}

std::vector<pid_t> Processes() {
    std::vector<pid_t> processes;
    std::error_code error;
    // With the error code, a /proc that cannot be opened gives an empty list and no exception.
    // Names that are not all digits, such as "self", are no process ids.
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename();
        if (std::all_of(name.begin(), name.end(), ::isdigit)) {
            processes.push_back(std::stoi(name));
        }
    }
    return processes;
}

// The inodes stay text, since the TCP tables are compared with them as text. Where the fd
// directory cannot be opened the set is empty, and ListenersOf then finds nothing.
std::set<std::string> SocketInodes(pid_t process) {
    std::set<std::string> inodes;
    std::error_code error;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path("/proc") / std::to_string(process) / "fd", error)) {
        const std::string target = fs::read_symlink(entry.path(), error).string();
        if (target.starts_with("socket:[")) {
            // The prefix has 8 characters and the closing bracket is one more: "socket:[12345]"
            // has 14, so 5 are kept from position 8.
            inodes.insert(target.substr(8, target.size() - 9));
        }
    }
    return inodes;
}

// The kernel writes an address as 32-bit words in the machine's order.
std::string AddressText(const std::string& hex, int family) {
    unsigned char bytes[16];
    // Eight hex digits make a word: one for IPv4, four for IPv6, which fill the 16 bytes.
    const std::size_t words = hex.size() / 8;
    for (std::size_t word = 0; word < words; ++word) {
        const auto value =
            static_cast<std::uint32_t>(std::stoul(hex.substr(word * 8, 8), nullptr, 16));
        // Copying the value's bytes as they lie in memory gives back network order. On a
        // little-endian machine "0100007F" is stored as 7F 00 00 01, which is 127.0.0.1.
        std::copy_n(reinterpret_cast<const unsigned char*>(&value), 4, bytes + word * 4);
    }
    char text[INET6_ADDRSTRLEN] = {};
    inet_ntop(family, bytes, text, sizeof(text));
    return family == AF_INET6 ? "[" + std::string(text) + "]" : text;
}

// The listening sockets of /proc/<process>/net, only those with one of
// `inodes` where it is given.
std::vector<ProcessTable::TListener> ListenersIn(const fs::path& process,
                                                 const std::set<std::string>* inodes) {
    constexpr const char* Listening = "0A";
    std::vector<ProcessTable::TListener> listeners;
    for (const auto& [table, family] : {std::pair{"tcp", AF_INET}, std::pair{"tcp6", AF_INET6}}) {
        std::istringstream lines(FileText(process / "net" / table));
        std::string line;
        // The first line of a table holds the column titles.
        std::getline(lines, line);
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            // Only local, state and inode are used; the others are read to get past their columns.
            // The two queue sizes are joined by a colon and count as one field, and so are the
            // timer's two values.
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeouts,
                inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
                timeouts >> inode;
            const std::size_t colon = local.find(':');
            if (state == Listening && colon != std::string::npos &&
                (inodes == nullptr || inodes->contains(inode))) {
                // The port is in hex after the colon: "1F90" is 8080.
                listeners.push_back({AddressText(local.substr(0, colon), family),
                                     std::stoi(local.substr(colon + 1), nullptr, 16)});
            }
        }
    }
    return listeners;
}

}  // namespace

namespace ProcessTable {

// The arguments in cmdline are separated by NUL bytes, not blanks, so `text` has to lie within one
// argument. A process that has ended but is not reaped has an empty cmdline, so only an empty
// `text` finds it.
std::vector<pid_t> Children(pid_t parent, std::string_view text) {
    std::vector<pid_t> children;
    for (const pid_t process : Processes()) {
        TStat stat;
        if (ReadStat(process, stat) && stat.Parent == parent &&
            FileText(fs::path("/proc") / std::to_string(process) / "cmdline").find(text) !=
                std::string::npos) {
            children.push_back(process);
        }
    }
    return children;
}

std::vector<pid_t> GroupMembers(pid_t group) {
    std::vector<pid_t> members;
    for (const pid_t process : Processes()) {
        TStat stat;
        if (ReadStat(process, stat) && stat.Group == group) {
            members.push_back(process);
        }
    }
    return members;
}

std::vector<TListener> Listeners() {
    return ListenersIn("/proc/self", nullptr);
}

std::vector<TListener> ListenersOf(pid_t process) {
    // A process's net directory shows its whole network namespace, so the inodes are what narrows
    // the list to its own sockets.
    const std::set<std::string> inodes = SocketInodes(process);
    return ListenersIn(fs::path("/proc") / std::to_string(process), &inodes);
}

bool AllEnd(const std::vector<pid_t>& processes, std::chrono::milliseconds bound) {
    std::vector<pollfd> running;
    for (const pid_t process : processes) {
        // A process that is already reaped gives no descriptor; it is left out of the wait and so
        // counts as ended. A descriptor becomes readable when its process ends, reaped or not.
        const int handle = static_cast<int>(::syscall(SYS_pidfd_open, process, 0));
        if (handle >= 0) {
            running.push_back({handle, POLLIN, 0});
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + bound;
    bool ended = true;
    for (pollfd& process : running) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // After the first timeout `ended` is false, so the remaining descriptors are closed
        // without a poll. The time left is kept at 0 or more because poll takes a negative timeout
        // as no limit; with 0 it still notices a process that has ended already.
        ended = ended && ::poll(&process, 1, static_cast<int>(std::max<long>(left.count(), 0))) > 0;
        ::close(process.fd);
    }
    return ended;
}

}  // namespace ProcessTable
