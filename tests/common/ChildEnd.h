#pragma once
#include <csignal>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// How a forked child ended, in words for a failure's message.
inline std::string describeEnd(int status)
{
    if (WIFSIGNALED(status))
        return "was killed by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status))
        return "exited with " + std::to_string(WEXITSTATUS(status));
    return "ended with status " + std::to_string(status);
}

// The status of a forked child once it has ended, or nothing when it still runs after milliseconds: it is
// then killed and reaped, so that the suite goes on.
inline std::optional<int> waitForEnd(pid_t child, int milliseconds = 30'000)
{
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    pollfd end{ended, POLLIN, 0};
    const bool inTime = ended >= 0 && ::poll(&end, 1, milliseconds) == 1;
    if (ended >= 0)
        ::close(ended);
    if (!inTime)
        ::kill(child, SIGKILL);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !inTime)
        return std::nullopt;
    return status;
}
