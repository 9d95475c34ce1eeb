#pragma once

#include <QtGlobal>

#include <functional>

// The checks that need another user or a resource limit run in a child
// process. Windows has neither fork() nor setuid() nor setrlimit(), so there
// these checks are skipped: each of them begins with SKIP_WITHOUT_CHILD_PROCESSES().
#ifdef Q_OS_WIN

#define SKIP_WITHOUT_CHILD_PROCESSES() \
    QSKIP("needs fork(), setuid() and setrlimit() for a child process, which Windows does not have")

// Never reached behind the skip; each reports that no child could be started.
inline int runUnprivileged(const std::function<int()> &) { return -1; }
inline int runWithFileSizeLimit(qsizetype, const std::function<int()> &) { return -1; }
inline int runWithAddressSpaceLimit(qsizetype, const std::function<int()> &) { return -1; }
inline bool liftFileSizeLimit() { return false; }
inline qsizetype addressSpace() { return -1; }

#else

#include <QFile>

#include <csignal>

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#define SKIP_WITHOUT_CHILD_PROCESSES() \
    do {                               \
    } while (false)

// Runs `work` in a child process, after `prepare` has set the child up (its
// user, its limits) and returned true. Returns what `work` returned, or -1
// when the child could not be started, could not be prepared or crashed.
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

// Runs `work` in a child process whose `resource` is limited to `limit`.
// SIGXFSZ is ignored, so a write past a file size limit fails with EFBIG the
// way a full disk fails it, instead of killing the process.
inline int runWithLimit(int resource, qsizetype limit, const std::function<int()> &work)
{
    return runInChild(
        [resource, limit] {
            rlimit current{};
            if (std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || getrlimit(resource, &current) != 0)
                return false;
            current.rlim_cur = rlim_t(limit);
            return setrlimit(resource, &current) == 0;
        },
        work);
}

inline int runWithFileSizeLimit(qsizetype limit, const std::function<int()> &work)
{
    return runWithLimit(RLIMIT_FSIZE, limit, work);
}

inline int runWithAddressSpaceLimit(qsizetype limit, const std::function<int()> &work)
{
    return runWithLimit(RLIMIT_AS, limit, work);
}

// Lets a child whose file size is limited write in full again.
inline bool liftFileSizeLimit()
{
    rlimit fileSize{};
    if (getrlimit(RLIMIT_FSIZE, &fileSize) != 0)
        return false;
    fileSize.rlim_cur = fileSize.rlim_max;
    return setrlimit(RLIMIT_FSIZE, &fileSize) == 0;
}

// The address space this process takes now, in bytes, or -1 where the system does not tell.
inline qsizetype addressSpace()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    return statm.readLine().split(' ').value(0).toLongLong() * sysconf(_SC_PAGESIZE);
}

#endif
