#pragma once
// What the system's process table (/proc) tells about the engines the tests
// start: their processes, the groups they lead, the TCP sockets they listen
// on, and their end, waited for through process descriptors.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace ProcessTable {

// The processes whose parent is `parent` and whose command line holds `text`.
std::vector<pid_t> Children(pid_t parent, std::string_view text);

// Every process of the group, those that have ended but are not reaped yet
// included.
std::vector<pid_t> GroupMembers(pid_t group);

// A TCP socket in the listening state.
struct TListener {
    std::string Address;  // "127.0.0.1", "[::]"
    int Port;
};
// Every one of this network namespace, IPv4 and IPv6.
std::vector<TListener> Listeners();
// Those the process holds.
std::vector<TListener> ListenersOf(pid_t process);

// True when every one of the processes has ended (or is gone) within `bound`.
bool AllEnd(const std::vector<pid_t>& processes, std::chrono::milliseconds bound);

}  // namespace ProcessTable
