#pragma once

#include <QtGlobal>
#include <QString>

#include <functional>

// The checks that need another user or a resource limit run in a child
// process; a disk that is full for real is a small tmpfs. Windows has neither
// fork() nor setuid() nor setrlimit(), so there these checks are skipped: each
// of them begins with SKIP_WITHOUT_CHILD_PROCESSES(). A small disk is asked
// for with SmallDisk::canMount(). FileSizeLimit (this process's own limit) and
// FifoWatchdog (a reader kept from waiting for ever on a FIFO) exist on POSIX
// systems only, as limits and FIFOs do.
#ifdef Q_OS_WIN

#include <QFile>
#include <QTemporaryDir>

#define SKIP_WITHOUT_CHILD_PROCESSES() \
    QSKIP("needs fork(), setuid() and setrlimit() for a child process, which Windows does not have")

// Never reached behind the skip; each reports that no child could be started.
inline int runUnprivileged(const std::function<int()> &) { return -1; }
inline int runWithFileSizeLimit(qsizetype, const std::function<int()> &) { return -1; }
inline int runWithAddressSpaceLimit(qsizetype, const std::function<int()> &) { return -1; }
inline int runWithinOneSecond(const std::function<int()> &) { return -1; }
inline bool liftFileSizeLimit() { return false; }
inline qsizetype addressSpace() { return -1; }

// Windows cannot make a small disk of its own. The Wine tests map a small
// tmpfs as a drive and name a folder on it in MORVELLA_SMALL_DISK; the disk's
// work happens in a new folder there, which goes again with it.
class SmallDisk
{
public:
    static bool canMount() { return !qEnvironmentVariableIsEmpty("MORVELLA_SMALL_DISK"); }
    static QString unavailable()
    {
        return QStringLiteral("needs a small drive named in MORVELLA_SMALL_DISK; scripts/wine-check.sh maps one");
    }
    SmallDisk(const QString &, qsizetype)
        : m_folder(qEnvironmentVariable("MORVELLA_SMALL_DISK") + QStringLiteral("/disk-XXXXXX"))
    {
    }
    bool mounted() const { return m_folder.isValid(); }
    QString error() const { return m_folder.errorString(); }
    QString folder() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};

// A folder that takes no new file, holding one writable file, as a game's
// folder under "Program Files" is to a user without administrator rights.
// Wine runs the tests as root, whom no right stops, so scripts/wine-check.sh
// makes the folder immutable on the small disk and names it in
// MORVELLA_LOCKED_FOLDER; its file particle.cfg is already there.
class LockedFolder
{
public:
    static bool available() { return !qEnvironmentVariableIsEmpty("MORVELLA_LOCKED_FOLDER"); }
    static QString unavailable()
    {
        return QStringLiteral("needs a folder that takes no new file named in MORVELLA_LOCKED_FOLDER; "
                              "scripts/wine-check.sh makes one");
    }
    explicit LockedFolder(const QString &) : m_folder(qEnvironmentVariable("MORVELLA_LOCKED_FOLDER")) {}
    QString folder() const { return m_folder; }
    QString file() const { return m_folder + QStringLiteral("/particle.cfg"); }
    // Puts `bytes` into the file, as it was before a save.
    bool prepare(const QByteArray &bytes) const
    {
        QFile file(this->file());
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    // Runs `check` as a user whom the folder stops.
    int run(const std::function<int()> &check) const { return check(); }

private:
    QString m_folder;
};

#else

#include <QFile>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <mutex>
#include <thread>

#include <fcntl.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#define SKIP_WITHOUT_CHILD_PROCESSES() \
    do {                               \
    } while (false)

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

// A tmpfs of `bytes` at `folder`, unmounted again when it goes.
class SmallDisk
{
public:
    static bool canMount() { return geteuid() == 0; }
    static QString unavailable()
    {
        return QStringLiteral("only root can mount the small file system that is made full, and only where tmpfs exists");
    }

    SmallDisk(const QString &folder, qsizetype bytes) : m_folder(QFile::encodeName(folder))
    {
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
        if (mount("tmpfs", m_folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0)
            m_mounted = true;
        else
            m_error = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~SmallDisk()
    {
        if (m_mounted)
            umount2(m_folder.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    const QString &error() const { return m_error; }
    QString folder() const { return QFile::decodeName(m_folder); }

private:
    QByteArray m_folder;
    bool m_mounted = false;
    QString m_error;
};

// A folder `locked` in `parent` that takes no new file, holding one file,
// particle.cfg, that anyone may write. Root may make files in any folder, so
// run() runs its check as "nobody" then; the folder belongs to root. It is
// opened again when it goes, so that its temporary parent can be removed.
class LockedFolder
{
public:
    static bool available() { return true; }
    static QString unavailable() { return QString(); }
    explicit LockedFolder(const QString &parent)
        : m_folder(parent + QStringLiteral("/locked"))
    {
        const QByteArray folder = QFile::encodeName(m_folder);
        m_made = ::mkdir(folder.constData(), 0755) == 0;
        // "nobody" must get there.
        (void)::chmod(QFile::encodeName(parent).constData(), 0755);
    }
    ~LockedFolder() { (void)::chmod(QFile::encodeName(m_folder).constData(), 0755); }
    LockedFolder(const LockedFolder &) = delete;
    LockedFolder &operator=(const LockedFolder &) = delete;

    QString folder() const { return m_folder; }
    QString file() const { return m_folder + QStringLiteral("/particle.cfg"); }
    // Puts `bytes` into the file, as it was before a save, and locks the folder.
    bool prepare(const QByteArray &bytes) const
    {
        (void)::chmod(QFile::encodeName(m_folder).constData(), 0755);
        QFile file(this->file());
        if (!m_made || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
        file.close();
        return ::chmod(QFile::encodeName(this->file()).constData(), 0666) == 0
               && ::chmod(QFile::encodeName(m_folder).constData(), 0555) == 0;
    }
    int run(const std::function<int()> &check) const { return runUnprivileged(check); }

private:
    QString m_folder;
    bool m_made = false;
};

// Lowers this process's file size limit, so that a write past it fails with
// EFBIG as on a full disk, for as long as it lives.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qsizetype bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        limited.rlim_cur = rlim_t(bytes);
        m_active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool active() const { return m_active; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_active = false;
};

// Should a reader still wait for a writer of `fifo`, opens it for writing after
// one second, so that the test fails instead of hanging.
class FifoWatchdog
{
public:
    explicit FifoWatchdog(const QString &fifo) : m_fifo(QFile::encodeName(fifo))
    {
        m_thread = std::thread([this] {
            std::unique_lock lock(m_mutex);
            if (m_stop.wait_for(lock, std::chrono::seconds(1), [this] { return m_stopped; }))
                return;
            m_fired = true;
            const int fd = ::open(m_fifo.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        });
    }
    ~FifoWatchdog() { stop(); }
    FifoWatchdog(const FifoWatchdog &) = delete;
    FifoWatchdog &operator=(const FifoWatchdog &) = delete;

    // True when the reader had to be let go.
    bool stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_stop.notify_one();
        if (m_thread.joinable())
            m_thread.join();
        return m_fired;
    }

private:
    QByteArray m_fifo;
    std::mutex m_mutex;
    std::condition_variable m_stop;
    bool m_stopped = false;
    bool m_fired = false;
    std::thread m_thread;
};

#endif
