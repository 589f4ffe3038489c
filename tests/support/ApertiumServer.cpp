#include "support/ApertiumServer.h"

#include "support/LoopbackPort.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace {

const char* const Program = "/usr/bin/apertium-apy";
// Starts APY's own server bound to 127.0.0.1 (APY alone binds every interface).
const char* const Launcher = LS_APY_LAUNCHER;
const char* const PairsFolder = "/usr/share/apertium/modes";
constexpr int StartLimitMs = 60000;

// A datagram socket in the abstract namespace, where APY sends "READY=1".
class NotifySocket {
public:
    NotifySocket() : FSocket(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
        FName = "ls-apy-" + std::to_string(::getpid()) + "-" + std::to_string(FSocket);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, FName.data(), FName.size());
        const auto length = static_cast<socklen_t>(sizeof(sa_family_t) + 1 + FName.size());
        if (FSocket < 0 || ::bind(FSocket, reinterpret_cast<sockaddr*>(&address), length) != 0) {
            throw std::runtime_error("no notification socket for apertium-apy");
        }
    }
    ~NotifySocket() { ::close(FSocket); }
    NotifySocket(const NotifySocket&) = delete;
    NotifySocket& operator=(const NotifySocket&) = delete;

    int Handle() const { return FSocket; }
    std::string Address() const { return "@" + FName; }

private:
    int FSocket;
    std::string FName;
};

std::vector<std::string> ChildEnvironment(const NotifySocket& notify) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        entries.emplace_back(*entry);
    }
    entries.push_back("NOTIFY_SOCKET=" + notify.Address());
    // APY only notifies under a watchdog; an hour keeps its pings rare.
    entries.push_back("WATCHDOG_USEC=3600000000");
    entries.push_back("LC_ALL=C.UTF-8");
    return entries;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Waits for "READY=1" from the server; false when it ends or the limit passes.
bool WaitUntilReady(const NotifySocket& notify, pid_t process) {
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, process, 0));
    pollfd fds[] = {{notify.Handle(), POLLIN, 0}, {ended, POLLIN, 0}};
    bool ready = false;
    while (!ready && ::poll(fds, 2, StartLimitMs) > 0 && (fds[1].revents & POLLIN) == 0) {
        char message[256];
        const ssize_t size = ::recv(notify.Handle(), message, sizeof(message), 0);
        ready = size > 0 && std::string(message, static_cast<std::size_t>(size)).find("READY=1") !=
                                std::string::npos;
    }
    ::close(ended);
    return ready;
}

}  // namespace

bool ApertiumServer::Installed() {
    return std::filesystem::exists(Program) &&
           std::filesystem::exists(std::filesystem::path(PairsFolder) / "eng-spa.mode");
}

ApertiumServer::ApertiumServer() : FPort(LoopbackPort(LoopbackPort::Refusing).Port()), FProcess(0) {
    const NotifySocket notify;
    std::vector<std::string> arguments{Launcher, "-p", std::to_string(FPort), PairsFolder};
    std::vector<std::string> environment = ChildEnvironment(notify);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A group of its own: stopping it stops its translation pipelines too.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int failed = posix_spawn(&FProcess, Launcher, &actions, &attributes,
                                   Pointers(arguments).data(), Pointers(environment).data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        throw std::runtime_error("apertium-apy could not be started");
    }
    if (!WaitUntilReady(notify, FProcess)) {
        Stop();
        throw std::runtime_error("apertium-apy did not come up on port " + std::to_string(FPort));
    }
}

ApertiumServer::~ApertiumServer() {
    Stop();
}

std::string ApertiumServer::Address() const {
    return LoopbackPort::AddressOf(FPort);
}

void ApertiumServer::Stop() {
    ::kill(-FProcess, SIGTERM);
    ::waitpid(FProcess, nullptr, 0);
}
