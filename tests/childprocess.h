#pragma once

#include <csignal>
#include <functional>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs `work` in a child process, after `prepare` has set the child up (its
// user, its limits) and returned true. Returns what `work` returned, or -1
// when the child could not be started, could not be prepared, crashed or was
// ended by a signal.
inline int runInChild(const std::function<bool()> &prepare, const std::function<int()> &work)
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // A crash ends the child at once instead of entering the test's crash handler.
        for (const int crash : {SIGABRT, SIGSEGV, SIGBUS})
            std::signal(crash, SIG_DFL);
        _exit(prepare() ? work() : 255);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

// File permissions do not stop root. When the tests run as root, `check` runs
// in a child process that has given up root for the user "nobody", so a
// read-only file really is read-only for it.
inline int runUnprivileged(const std::function<int()> &check)
{
    if (geteuid() != 0)
        return check();
    return runInChild([] { return setgid(65534) == 0 && setuid(65534) == 0; }, check);
}

// Runs `work` in a child process that is ended after one second, so that a
// routine that waits or reads for ever fails the test (-1) instead of hanging it.
inline int runWithinOneSecond(const std::function<int()> &work)
{
    return runInChild([] { return alarm(1) == 0; }, work);
}
