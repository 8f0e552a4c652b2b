/*
 * Starts a program with posix_spawnp, gathers what it prints through a pipe and then collects its
 * exit status. File actions prepare the child's descriptors before the program starts. The steps
 * after the spawn depend on their order: close the write end, read to the end, then wait.
 */
#include "ChildProcess.h"

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The pointers borrow the strings' own buffers, so texts must outlive the result and stay
// unchanged. The closing null marks the end of the list for the spawn call.
std::vector<char*> pointers(std::vector<std::string>& texts)
{
    std::vector<char*> result;
    for (std::string& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

// The C locale makes the tools compare bytes, as our code does.
std::vector<std::string> childEnvironment()
{
    // An inherited LC_ALL is left out below, so the child sees just this one.
    std::vector<std::string> environment = {"LC_ALL=C"};
    for (char** entry = environ; *entry; ++entry)
        if (!std::string_view(*entry).starts_with("LC_ALL="))
            environment.emplace_back(*entry);
    return environment;
}

}  // namespace

std::optional<ChildRun> runChild(const std::string& program, std::vector<std::string> arguments,
                                 const std::string& outputFile)
{
    int output[2];
    if (pipe(output) != 0)
        std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outputFile.empty())
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, output[1]);

    std::vector<std::string> environment = childEnvironment();
    // By convention the program's name is argument 0, so callers pass only the real arguments.
    arguments.insert(arguments.begin(), program);
    const std::vector<char*> argv = pointers(arguments);
    const std::vector<char*> envp = pointers(environment);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    ChildRun run;
    char chunk[4096];
    // Reading comes before waitpid because a child that fills the pipe blocks until someone reads.
    // The end of file arrives only once the parent's write end is closed too, hence the close
    // above.
    for (ssize_t got; (got = read(output[0], chunk, sizeof chunk)) > 0;)
        run.printed.append(chunk, static_cast<size_t>(got));
    ::close(output[0]);
    int status = 0;
    // The spawn result is tested first: after a failed start child is still 0, and waitpid would
    // then wait for any child in the process group.
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return std::nullopt;
    run.exitStatus = WEXITSTATUS(status);
    return run;
}
