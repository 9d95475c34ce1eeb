#include "fileaccess.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#endif

#ifdef Q_OS_WIN
#include <QDir>
#include <QRandomGenerator>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <string>
#endif

namespace morvella {

namespace {

#ifdef Q_OS_UNIX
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

// What stops a write before it begins, with its reason: QSaveFile's own
// checks tell no more than that the file cannot be written.
FileError writeBlocked(const QString &path, Links links)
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
    if (S_ISDIR(info.st_mode))
        return FileError::NotRegularFile;
    if (S_ISREG(info.st_mode) && faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0) {
        if (errno == EACCES && (info.st_mode & 0222) == 0)
            return FileError::ReadOnly;
        return fromErrno(errno, path);
    }
    return FileError::None;
}

FileError writeUnix(const QString &path, QByteArrayView bytes, const QString &identityOf, Links links)
{
    if (const FileError blocked = writeBlocked(path, links); blocked != FileError::None)
        return blocked;
    QSaveFile file(path);
    // QSaveFile writes in place only when it cannot make its temporary beside
    // the file. Never into a FIFO or a device: opening one could wait for ever.
    // Nor through a link that must not be followed.
    file.setDirectWriteFallback(links == Links::Follow && QFileInfo(path).isFile());
    // Unbuffered, every write reaches the file at once and a failed one shows
    // here. Buffered, the last part would be written only inside commit(),
    // which renames the temporary over the file even when that write fails.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return errno != 0 ? fromErrno(errno, path) : FileError::Other;
    if (const auto identity = regularFileIdentity(identityOf))
        takeIdentity(int(file.handle()), *identity);

    FileError error = FileError::None;
    errno = 0;
    if (file.write(bytes.data(), bytes.size()) != bytes.size())
        error = errno != 0 ? fromErrno(errno, path) : FileError::IoError;
    // QSaveFile syncs too, but renames even when that fails: a write-back that
    // fails (a quota on a network share, a failing disk) would then show only
    // once the old file is gone. A file system that cannot sync has nothing
    // left to write back.
    else if (::fsync(int(file.handle())) != 0 && errno != EINVAL && errno != ENOTSUP)
        error = fromErrno(errno, path);

    // A write that stopped part-way must not be committed: cancelled,
    // commit() drops the temporary. It still runs for a file written in
    // place, which QSaveFile would otherwise try to delete.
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
#endif

#ifdef Q_OS_WIN
FileError fromWindows(DWORD code)
{
    switch (code) {
    case ERROR_SUCCESS:
        return FileError::None;
    case ERROR_FILE_NOT_FOUND:
        return FileError::FileMissing;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return FileError::FolderMissing;
    case ERROR_DIRECTORY:
        return FileError::NotRegularFile;
    case ERROR_ACCESS_DENIED:
    case ERROR_NETWORK_ACCESS_DENIED:
        return FileError::AccessDenied;
    case ERROR_WRITE_PROTECT:
        return FileError::ReadOnlyDisk;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return FileError::InUse;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return FileError::DiskFull;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
        return FileError::NameTooLong;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return FileError::InvalidName;
    case ERROR_FILE_TOO_LARGE:
        return FileError::FileTooLarge;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return FileError::OutOfMemory;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_UNEXP_NET_ERR:
        return FileError::IoError;
    default:
        return FileError::Other;
    }
}

std::wstring nativeName(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// Writes the whole of `bytes` from the handle's position, ends the file
// there and flushes it to the disk; the error code of the first step that fails.
DWORD writeAll(HANDLE handle, QByteArrayView bytes)
{
    const char *next = bytes.data();
    for (qsizetype left = bytes.size(); left > 0;) {
        DWORD written = 0;
        const DWORD chunk = DWORD(std::min<qsizetype>(left, qsizetype(1) << 30));
        if (!WriteFile(handle, next, chunk, &written, nullptr))
            return GetLastError();
        if (written == 0)
            return ERROR_WRITE_FAULT;
        next += written;
        left -= written;
    }
    if (!SetEndOfFile(handle) || !FlushFileBuffers(handle))
        return GetLastError();
    return ERROR_SUCCESS;
}

// The last resort in a folder that takes no new file, as on Unix: the file
// itself is emptied and written, so a failure part-way leaves it cut short.
DWORD writeInPlace(const std::wstring &target, QByteArrayView bytes)
{
    const HANDLE handle = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return GetLastError();
    DWORD code = writeAll(handle, bytes);
    if (!CloseHandle(handle) && code == ERROR_SUCCESS)
        code = GetLastError();
    return code;
}

// QSaveFile neither tells whether the flush to the disk succeeded nor writes
// in place on Windows, so the same steps are taken here with the system's own
// calls: a temporary beside the file, written, flushed, and renamed over it.
FileError writeWindows(const QString &path, QByteArrayView bytes, Links links)
{
    std::wstring target = nativeName(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists) {
        const FileError error = fromWindows(GetLastError());
        if (error != FileError::FileMissing)
            return error;
    } else {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return FileError::NotRegularFile;
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            if (links == Links::Refuse)
                return FileError::NotRegularFile;
            // The rename would replace the link by a file: the file it names is written instead.
            if (const QString linked = QFileInfo(path).canonicalFilePath(); !linked.isEmpty())
                target = nativeName(linked);
        }
        if (attributes & FILE_ATTRIBUTE_READONLY)
            return FileError::ReadOnly;
        // Another program that holds the file without sharing would make the
        // rename fail only after the whole temporary is written; asked first,
        // the reason is the same and nothing is written in vain.
        const HANDLE probe = CreateFileW(target.c_str(), GENERIC_WRITE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe == INVALID_HANDLE_VALUE)
            return fromWindows(GetLastError());
        CloseHandle(probe);
    }

    std::wstring temporary;
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD code = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 64 && code == ERROR_FILE_EXISTS; ++attempt) {
        temporary = target + L"." + std::to_wstring(QRandomGenerator::global()->bounded(1u << 30));
        handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
        code = handle == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    }
    if (handle == INVALID_HANDLE_VALUE) {
        if (exists && links == Links::Follow && (code == ERROR_ACCESS_DENIED || code == ERROR_WRITE_PROTECT))
            return fromWindows(writeInPlace(target, bytes));
        return fromWindows(code);
    }
    code = writeAll(handle, bytes);
    if (!CloseHandle(handle) && code == ERROR_SUCCESS)
        code = GetLastError();
    if (code == ERROR_SUCCESS
        && !MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        code = GetLastError();
    if (code != ERROR_SUCCESS)
        DeleteFileW(temporary.c_str());
    return fromWindows(code);
}
#endif

} // namespace

FileError openRegularFile(QFile &file, const QString &path)
{
    if (path.isEmpty())
        return FileError::NoName;
#ifdef Q_OS_UNIX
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
#else
    // Opened with the system's call, which tells why it failed, for example
    // that another program holds the file without sharing it.
    const std::wstring name = nativeName(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return fromWindows(GetLastError());
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return FileError::NotRegularFile;
    const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return fromWindows(GetLastError());
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return FileError::NotRegularFile;
    }
    const int fd = _open_osfhandle(intptr_t(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        return FileError::Other;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        _close(fd);
        return FileError::Other;
    }
    return FileError::None;
#endif
}

FileError writeFileSafely(const QString &path, QByteArrayView bytes, const QString &identityOf, Links links)
{
    if (path.isEmpty())
        return FileError::NoName;
#ifdef Q_OS_UNIX
    return writeUnix(path, bytes, identityOf, links);
#else
    // Windows keeps no owner and mode to carry over.
    Q_UNUSED(identityOf);
    return writeWindows(path, bytes, links);
#endif
}

FileError writeFileSafely(const QString &path, QByteArrayView bytes)
{
    return writeFileSafely(path, bytes, path);
}

} // namespace morvella
