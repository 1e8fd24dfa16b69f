/*
 * Starts a child with posix_spawn and blocks in wait4, which yields the exit status and resource
 * use of that one child.
 */
#include "bench/support/BenchProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

int RunProgram(const std::vector<std::string>& args, struct rusage* usage) {
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    // posix_spawn needs the null end mark; the pointers before it borrow from args.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    struct rusage ignored {};
    if (spawned != 0 || ::wait4(pid, &status, 0, usage != nullptr ? usage : &ignored) != pid) {
        return -1;
    }
    // An exit with 3 gives 3; a child ended by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
