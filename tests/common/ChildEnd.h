#pragma once
#include <chrono>
#include <csignal>
#include <optional>
#include <string>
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
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    int status = 0;
    for (pid_t ended; (ended = ::waitpid(child, &status, WNOHANG)) != child;) {
        if (ended < 0)
            return std::nullopt;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            return std::nullopt;
        }
        ::usleep(1'000);
    }
    return status;
}
