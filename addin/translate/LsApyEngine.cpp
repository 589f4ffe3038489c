#include "addin/translate/LsApyEngine.h"

#include "addin/translate/ModuleFolder.h"
#include "platform/rtl/SysUtils.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

extern char** environ;

namespace {

const std::filesystem::path ApyPackage = "/usr/lib/python3/dist-packages/apertium_apy";
// Where the launcher takes the listening socket, as systemd hands the first.
constexpr int HandedSocket = 3;
// APY ends within a moment of SIGTERM; past this it is killed.
constexpr std::chrono::seconds EndLimit{5};

// Variables of the host that must not reach APY: ours replace them.
constexpr std::string_view Replaced[] = {
    "NOTIFY_SOCKET=", "WATCHDOG_USEC=", "LISTEN_FDS=", "LISTEN_PID=", "LISTEN_FDNAMES=", "LC_ALL="};

std::vector<std::string> ApyEnvironment(const std::string& notifyName) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        bool replaced = false;
        for (const std::string_view name : Replaced) {
            replaced = replaced || text.starts_with(name);
        }
        if (!replaced) {
            entries.emplace_back(text);
        }
    }
    entries.push_back("NOTIFY_SOCKET=@" + notifyName);
    // APY notifies only under a watchdog; an hour keeps its pings rare, and
    // once it serves they are refused.
    entries.push_back("WATCHDOG_USEC=3600000000");
    entries.push_back("LISTEN_FDS=1");
    // APY refuses to start without UTF-8; the host's locale may be GBK.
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

void CloseIfOpen(int handle) {
    if (handle >= 0) {
        ::close(handle);
    }
}

// Unnamed abstract sockets get a unique name from the kernel: no clash
// between engines of several processes.
std::string AbstractName(int socket) {
    sockaddr_un address{};
    socklen_t length = sizeof(address);
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        length <= sizeof(sa_family_t) + 1) {
        return {};
    }
    return std::string(address.sun_path + 1, length - sizeof(sa_family_t) - 1);
}

}  // namespace

bool TApyEngine::Installed() {
    std::error_code error;
    if (!std::filesystem::exists(ApyPackage / "apy.py", error)) {
        return false;
    }
    for (std::filesystem::directory_iterator entry(LsApyEngine::PairsFolder, error), end;
         !error && entry != end; entry.increment(error)) {
        if (entry->path().extension() == ".mode") {
            return true;
        }
    }
    return false;
}

TApyEngine::TApyEngine(const std::string& launcher)
    : FListen(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)),
      FNotify(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0)),
      FPort(0) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    const sa_family_t unnamed = AF_UNIX;
    if (FListen < 0 || FNotify < 0 ||
        ::bind(FListen, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(FListen, SOMAXCONN) != 0 ||
        ::getsockname(FListen, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::bind(FNotify, reinterpret_cast<const sockaddr*>(&unnamed), sizeof(unnamed)) != 0) {
        const int error = errno;
        CloseIfOpen(FListen);
        CloseIfOpen(FNotify);
        throw Exception(
            SysUtils::Format("Cannot start the translation engine: %s", std::strerror(error)));
    }
    FPort = ntohs(address.sin_port);
    FArguments = {launcher, "-p", std::to_string(FPort), LsApyEngine::PairsFolder};
    FEnvironment = ApyEnvironment(AbstractName(FNotify));
    FThread = std::thread([this] { Run(); });
}

TApyEngine::~TApyEngine() {
    Stop();
}

std::string TApyEngine::Address() const {
    return "http://127.0.0.1:" + std::to_string(FPort);
}

bool TApyEngine::Ready() const {
    std::lock_guard lock(FLock);
    return FState == TState::Ready;
}

bool TApyEngine::Ended() const {
    std::lock_guard lock(FLock);
    if (FState == TState::Ended) {
        return true;
    }
    // Ended, but not reaped yet by Run: reaping takes the lock, so the
    // process is still ours to ask.
    siginfo_t end{};
    return FProcess > 0 &&
           ::waitid(P_PID, static_cast<id_t>(FProcess), &end, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           end.si_pid == FProcess;
}

bool TApyEngine::WaitUntilReady(std::chrono::milliseconds bound, std::stop_token stop) {
    std::unique_lock lock(FLock);
    FChanged.wait_for(lock, stop, bound, [this] { return FState != TState::Starting; });
    return FState == TState::Ready;
}

void TApyEngine::Stop() {
    std::call_once(FStopped, [this] {
        {
            std::unique_lock lock(FLock);
            FStopping = true;
            if (FProcess > 0) {
                ::kill(-FProcess, SIGTERM);
            }
            const auto ended = [this] { return FState == TState::Ended; };
            if (!FChanged.wait_for(lock, EndLimit, ended) && FProcess > 0) {
                ::kill(-FProcess, SIGKILL);
            }
        }
        FThread.join();
    });
}

void TApyEngine::Run() {
    pid_t process = 0;
    {
        std::lock_guard lock(FLock);
        if (!FStopping) {
            process = Spawn();
            FProcess = process > 0 ? process : 0;
        }
    }
    // APY holds the listening socket now; a connection after its end is
    // refused instead of left waiting.
    ::close(FListen);
    const int ended = process > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, process, 0)) : -1;
    const bool ready = ended >= 0 && AwaitReadyMessage(ended);
    ::close(FNotify);
    CloseIfOpen(ended);
    if (ready) {
        {
            std::lock_guard lock(FLock);
            FState = TState::Ready;
        }
        FChanged.notify_all();
    }
    // Waits for its end without reaping it: until it is reaped below, under
    // the lock, a stop may still signal its group.
    siginfo_t end{};
    while (process > 0 &&
           ::waitid(P_PID, static_cast<id_t>(process), &end, WEXITED | WNOWAIT) < 0 &&
           errno == EINTR) {
    }
    {
        std::lock_guard lock(FLock);
        if (process > 0) {
            ::waitpid(process, nullptr, 0);
        }
        FProcess = 0;
        FState = TState::Ended;
    }
    FChanged.notify_all();
}

pid_t TApyEngine::Spawn() {
    std::vector<char*> arguments = Pointers(FArguments);
    std::vector<char*> environment = Pointers(FEnvironment);
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child != 0) {
        CloseIfOpen(null);
        // Also here, so that a stop right after the fork finds the group.
        if (child > 0) {
            ::setpgid(child, child);
        }
        return child;
    }
    // The child: nothing but async-signal-safe calls until exec.
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) {
        ::_exit(127);
    }
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (null >= 0) {
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
    }
    if (FListen == HandedSocket) {
        ::fcntl(FListen, F_SETFD, 0);
    } else {
        ::dup2(FListen, HandedSocket);
    }
    ::execve(arguments[0], arguments.data(), environment.data());
    ::_exit(127);
}

bool TApyEngine::AwaitReadyMessage(int ended) {
    pollfd watched[] = {{FNotify, POLLIN, 0}, {ended, POLLIN, 0}};
    while (true) {
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (watched[1].revents != 0) {
            return false;
        }
        char message[256];
        const ssize_t size = ::recv(FNotify, message, sizeof(message), 0);
        if (size > 0 && std::string_view(message, static_cast<std::size_t>(size)).find("READY=1") !=
                            std::string_view::npos) {
            return true;
        }
    }
}

namespace {

// The library's own engine, stopped with the library even where a worker
// still holds it.
struct TOwnEngine {
    std::mutex Lock;
    std::shared_ptr<TApyEngine> Engine;
    ~TOwnEngine() {
        if (Engine) {
            Engine->Stop();
        }
    }
};

}  // namespace

namespace LsApyEngine {

std::shared_ptr<TApyEngine> Own() {
    static TOwnEngine own;
    std::lock_guard lock(own.Lock);
    // An engine that crashed or was killed is replaced, so the next window
    // translates again without a restart of the IDE.
    if ((!own.Engine || own.Engine->Ended()) && TApyEngine::Installed()) {
        const std::string launcher =
            ModuleFolder::Of(reinterpret_cast<const void*>(&Own)) + LauncherName;
        if (::access(launcher.c_str(), X_OK) == 0) {
            own.Engine = std::make_shared<TApyEngine>(launcher);
        }
    }
    return own.Engine;
}

}  // namespace LsApyEngine
