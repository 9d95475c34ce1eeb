#include "fileaccess.h"

#include "fileaccess_p.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

namespace morvella {

namespace {

// ENOENT names no culprit: it is the file itself or a folder on its way.
FileError missing(const QString &path)
{
    return QFileInfo(QFileInfo(path).absolutePath()).isDir() ? FileError::FileMissing : FileError::FolderMissing;
}

FileError fromErrno(int code, const QString &path)
{
    switch (code) {
    case ENOENT:
        return missing(path);
    case ENOTDIR:
        return FileError::FolderMissing;
    case EISDIR:
    case ELOOP:
    case ENXIO:
    case ENODEV:
        return FileError::NotRegularFile;
    case EACCES:
    case EPERM:
        return FileError::AccessDenied;
    case EROFS:
        return FileError::ReadOnlyDisk;
    case ETXTBSY:
    case EBUSY:
        return FileError::InUse;
    case ENOSPC:
    case EDQUOT:
        return FileError::DiskFull;
    case ENAMETOOLONG:
        return FileError::NameTooLong;
    case EFBIG:
    case EOVERFLOW:
        return FileError::FileTooLarge;
    case ENOMEM:
        return FileError::OutOfMemory;
    case EIO:
        return FileError::IoError;
    default:
        return FileError::Other;
    }
}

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

// A file system that cannot sync has nothing left to write back.
bool synced(int fd)
{
    return ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
}

// What stops a write before it begins, with its reason: QSaveFile's own
// checks tell no more than that the file cannot be written.
FileError blocked(const QString &path, Links links)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info{};
    if (::lstat(name.constData(), &info) != 0) {
        const FileError error = fromErrno(errno, path);
        return error == FileError::FileMissing ? FileError::None : error;
    }
    if (links == Links::Refuse && !S_ISREG(info.st_mode))
        return FileError::NotRegularFile;
    // A link that leads nowhere yet is written through, as a new file.
    if (S_ISLNK(info.st_mode) && ::stat(name.constData(), &info) != 0)
        return errno == ENOENT ? FileError::None : fromErrno(errno, path);
    // Nor a FIFO or a device: the rename would put a file in its place.
    if (!S_ISREG(info.st_mode))
        return FileError::NotRegularFile;
    if (faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0) {
        if (errno == EACCES && (info.st_mode & 0222) == 0)
            return FileError::ReadOnly;
        return fromErrno(errno, path);
    }
    return FileError::None;
}

} // namespace

FileError openRegularFile(QFile &file, const QString &path)
{
    if (path.isEmpty())
        return FileError::NoName;
    // Looked at before the open, so that a device is not even opened; and again
    // on what was opened, in case the name was given to something else between.
    // O_NONBLOCK keeps even that open from waiting for a FIFO's writer.
    const QByteArray name = QFile::encodeName(path);
    struct stat info{};
    if (::stat(name.constData(), &info) != 0)
        return fromErrno(errno, path);
    if (!S_ISREG(info.st_mode))
        return FileError::NotRegularFile;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fromErrno(errno, path);
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return FileError::NotRegularFile;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return FileError::Other;
    }
    return FileError::None;
}

std::optional<FileIdentity> fileIdentity(const QString &path)
{
    struct stat info{};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileIdentity{quint64(info.st_dev), quint64(info.st_ino)};
}

std::optional<FileIdentity> openedFileIdentity(const QFile &file)
{
    struct stat info{};
    if (file.handle() < 0 || fstat(file.handle(), &info) != 0)
        return std::nullopt;
    return FileIdentity{quint64(info.st_dev), quint64(info.st_ino)};
}

QString resolvedName(const QString &path)
{
    return path;
}

FileError writeBlocked(const QString &path)
{
    if (path.isEmpty())
        return FileError::NoName;
    return blocked(path, Links::Follow);
}

FileError newFileBlocked(const QString &path)
{
    const QFileInfo info(path);
    const QByteArray probe = QFile::encodeName(info.absolutePath() + QLatin1Char('/') + info.fileName()
                                               + QStringLiteral(".%1").arg(QRandomGenerator::global()->generate()));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return fromErrno(errno, path);
    ::close(fd);
    ::unlink(probe.constData());
    return FileError::None;
}

namespace detail {

FileError writeReplacing(const QString &path, QByteArrayView bytes, const QString &identityOf, Links links,
                         std::optional<QByteArray> *damaged)
{
    if (const FileError error = blocked(path, links); error != FileError::None)
        return error;
    // QSaveFile's own writing in place would empty the file first; ours does not.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    // Unbuffered, every write reaches the file at once and a failed one shows
    // here. Buffered, the last part would be written only inside commit(),
    // which renames the temporary over the file even when that write fails.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int reason = errno;
        // The folder takes no new file. Never into a FIFO or a device: opening
        // one could wait for ever. Nor through a link that must not be followed.
        if ((reason == EACCES || reason == EPERM) && links == Links::Follow && QFileInfo(path).isFile())
            return writeInPlace(path, bytes, damaged);
        return reason != 0 ? fromErrno(reason, path) : FileError::Other;
    }
    if (const auto identity = regularFileIdentity(identityOf))
        takeIdentity(int(file.handle()), *identity);

    FileError error = FileError::None;
    errno = 0;
    if (file.write(bytes.data(), bytes.size()) != bytes.size())
        error = errno != 0 ? fromErrno(errno, path) : FileError::IoError;
    // QSaveFile syncs too, but renames even when that fails: a write-back that
    // fails (a quota on a network share, a failing disk) would then show only
    // once the old file is gone.
    else if (!synced(int(file.handle())))
        error = fromErrno(errno, path);

    // A write that stopped part-way must not be committed: cancelled,
    // commit() drops the temporary.
    if (error != FileError::None) {
        file.cancelWriting();
        (void)file.commit();
        return error;
    }
    errno = 0;
    if (!file.commit())
        return errno != 0 ? fromErrno(errno, path) : FileError::IoError;
    return FileError::None;
}

InPlaceFile::~InPlaceFile()
{
    if (m_handle >= 0)
        ::close(int(m_handle));
}

FileError InPlaceFile::open(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fromErrno(errno, path);
    m_handle = fd;
    struct stat info{};
    if (fstat(fd, &info) != 0)
        return fromErrno(errno, path);
    return S_ISREG(info.st_mode) ? FileError::None : FileError::NotRegularFile;
}

FileError InPlaceFile::size(qint64 &bytes) const
{
    struct stat info{};
    if (fstat(int(m_handle), &info) != 0)
        return fromErrno(errno, QString());
    bytes = qint64(info.st_size);
    return FileError::None;
}

FileError InPlaceFile::readAt(qint64 offset, char *data, qint64 count) const
{
    while (count > 0) {
        const ssize_t read = ::pread(int(m_handle), data, size_t(count), off_t(offset));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return fromErrno(errno, QString());
        if (read == 0)
            return FileError::IoError; // shorter than it said: another program cut it meanwhile
        data += read;
        offset += read;
        count -= read;
    }
    return FileError::None;
}

FileError InPlaceFile::reserve(qint64 bytes)
{
    const int code = posix_fallocate(int(m_handle), 0, off_t(bytes));
    if (code == 0 || code == EINVAL || code == EOPNOTSUPP)
        return FileError::None;
    return fromErrno(code, QString());
}

FileError InPlaceFile::writeAt(qint64 offset, QByteArrayView bytes)
{
    const char *next = bytes.data();
    for (qint64 left = bytes.size(); left > 0;) {
        const ssize_t written = ::pwrite(int(m_handle), next, size_t(left), off_t(offset));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return fromErrno(errno, QString());
        if (written == 0)
            return FileError::IoError;
        next += written;
        offset += written;
        left -= written;
    }
    return FileError::None;
}

FileError InPlaceFile::resize(qint64 bytes)
{
    return ::ftruncate(int(m_handle), off_t(bytes)) == 0 ? FileError::None : fromErrno(errno, QString());
}

FileError InPlaceFile::flush()
{
    return synced(int(m_handle)) ? FileError::None : fromErrno(errno, QString());
}

} // namespace detail

} // namespace morvella
