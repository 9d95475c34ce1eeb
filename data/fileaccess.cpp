#include "fileaccess.h"

#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#endif

namespace morvella {

namespace {

#ifdef Q_OS_UNIX
struct Identity
{
    uid_t owner;
    gid_t group;
    mode_t mode;
};

std::optional<Identity> regularFileIdentity(const QString &path)
{
    struct stat info{};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return Identity{info.st_uid, info.st_gid, mode_t(info.st_mode & 07777)};
}

// Gives the new file the old one's owner, group and mode, so that a save by
// root (through sudo, say) leaves the file to its owner. Only root can give a
// file away; anyone else keeps at least the group when they belong to it.
// What cannot be kept does not stop the save: the text is what counts.
void takeIdentity(int fd, const Identity &identity)
{
    [[maybe_unused]] const bool groupKept = fchown(fd, identity.owner, identity.group) == 0
                                            || fchown(fd, uid_t(-1), identity.group) == 0;
    // After fchown, which clears the set-ID bits.
    (void)fchmod(fd, identity.mode);
}

#endif

} // namespace

bool openRegularFile(QFile &file, const QString &path)
{
#ifdef Q_OS_UNIX
    // Looked at before the open, so that a device is not even opened; and again
    // on what was opened, in case the name was given to something else between.
    // O_NONBLOCK keeps even that open from waiting for a FIFO's writer.
    const QByteArray name = QFile::encodeName(path);
    struct stat info{};
    if (name.isEmpty() || ::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
#else
    return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly);
#endif
}

bool writeFileSafely(const QString &path, QByteArrayView bytes, const QString &identityOf)
{
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    // QSaveFile writes in place only when it cannot make its temporary beside
    // the file. Never into a FIFO or a device: opening one could wait for ever.
    file.setDirectWriteFallback(QFileInfo(path).isFile());
    // Unbuffered, every write reaches the file at once and a failed one shows
    // here. Buffered, the last part would be written only inside commit(),
    // which renames the temporary over the file even when that write fails.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
#ifdef Q_OS_UNIX
    if (const auto identity = regularFileIdentity(identityOf))
        takeIdentity(int(file.handle()), *identity);
#endif
    const bool written = file.write(bytes.data(), bytes.size()) == bytes.size();
    // A write that stopped part-way without an error of its own must not be
    // committed: cancelled, commit() drops the temporary. It still runs for a
    // file written in place, which QSaveFile would otherwise try to delete.
    if (!written)
        file.cancelWriting();
    return file.commit() && written;
}

bool writeFileSafely(const QString &path, QByteArrayView bytes)
{
    return writeFileSafely(path, bytes, path);
}

} // namespace morvella
