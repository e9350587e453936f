/*
 * Spawns a program with a merged environment, polls for its end and kills it at the deadline.
 */
#include "support/ChildProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "support/WaitFor.h"

extern char** environ;

ChildResult runChild(const std::string& program, const std::vector<std::string>& args, int timeoutMs,
                     const std::vector<std::string>& extraEnv) {
    ChildResult result;
    std::vector<char*> argv;
    // The pointers borrow from the caller's strings, which outlive the spawn.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : extraEnv) envp.push_back(const_cast<char*>(e.c_str()));
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        // The '=' is part of the comparison, so an extra PATHX=1 does not replace PATH.
        for (const auto& x : extraEnv) replaced = replaced || x.compare(0, name.size() + 1, name + "=") == 0;
        if (!replaced) envp.push_back(*e);
    }
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return result;
    result.started = true;
    int status = 0;
    // WNOHANG makes waitpid return 0 while the child runs, and its pid once it has ended and been
    // reaped.
    result.finished = waitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, timeoutMs);
    if (!result.finished) {
        kill(pid, SIGKILL);
        // The blocking wait reaps the killed child, which would otherwise stay a zombie.
        waitpid(pid, &status, 0);
        return result;
    }
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}
