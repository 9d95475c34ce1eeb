#include "fileaccess.h"

#include "fileaccess_p.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <string>

namespace morvella {

namespace {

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

FileError lastError()
{
    return fromWindows(GetLastError());
}

std::wstring nativeName(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// CON, NUL, COM1 and the other names that Windows gives to devices in every
// folder, with any extension ("nul.cfg") and blanks before it.
bool isDeviceName(const QString &path)
{
    QString name = QDir::fromNativeSeparators(path).section(QLatin1Char('/'), -1);
    name = name.section(QLatin1Char(':'), -1).section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const std::array<QString, 6> plain = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                                 QStringLiteral("NUL"), QStringLiteral("CONIN$"),
                                                 QStringLiteral("CONOUT$")};
    if (std::find(plain.begin(), plain.end(), name) != plain.end())
        return true;
    return name.size() == 4 && (name.startsWith(QLatin1String("COM")) || name.startsWith(QLatin1String("LPT")))
           && (name[3].isDigit() || name[3] == QChar(0xb9) || name[3] == QChar(0xb2) || name[3] == QChar(0xb3));
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Writes the whole of `bytes` at `offset`; the error code of the first call that fails.
DWORD writeAll(HANDLE handle, qint64 offset, QByteArrayView bytes)
{
    const char *next = bytes.data();
    for (qint64 left = bytes.size(); left > 0;) {
        OVERLAPPED at{};
        at.Offset = DWORD(offset);
        at.OffsetHigh = DWORD(offset >> 32);
        DWORD written = 0;
        const DWORD chunk = DWORD(std::min<qint64>(left, qint64(1) << 30));
        if (!WriteFile(handle, next, chunk, &written, &at))
            return GetLastError();
        if (written == 0)
            return ERROR_WRITE_FAULT;
        next += written;
        offset += written;
        left -= written;
    }
    return ERROR_SUCCESS;
}

// What stops a write before it begins. `target` becomes the file that a link
// at `path` names, since the rename would put a file in the link's place.
// Whether another program has the file at `target` open: then an open that
// shares nothing with it fails for sharing. Asked for writing, which the
// caller knows the file's rights allow.
bool heldByAnother(const std::wstring &target)
{
    const HANDLE alone = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                     nullptr);
    if (alone != INVALID_HANDLE_VALUE) {
        CloseHandle(alone);
        return false;
    }
    return fromWindows(GetLastError()) == FileError::InUse;
}

FileError blocked(const QString &path, Links links, std::wstring &target, bool &exists)
{
    // The rename that replaces the file gives it the name it is told, so it is
    // told the file's own spelling, not the one typed.
    target = nativeName(resolvedName(path));
    exists = false;
    if (isDeviceName(path))
        return FileError::NotRegularFile;
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const FileError error = lastError();
        return error == FileError::FileMissing ? FileError::None : error;
    }
    exists = true;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return FileError::NotRegularFile;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        if (links == Links::Refuse)
            return FileError::NotRegularFile;
        if (const QString linked = QFileInfo(path).canonicalFilePath(); !linked.isEmpty())
            target = nativeName(linked);
    }
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return FileError::ReadOnly;
    // Another program that holds the file without sharing it would make the
    // rename fail only after the whole temporary is written; asked first,
    // the reason is the same and nothing is written in vain.
    const HANDLE probe = CreateFileW(target.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE)
        return lastError();
    const bool disk = GetFileType(probe) == FILE_TYPE_DISK;
    CloseHandle(probe);
    if (!disk)
        return FileError::NotRegularFile;
    // One that lets others read and write but not delete it keeps the rename
    // from replacing it. Denied by the file's rights instead, the deletion
    // may still be the folder's to allow.
    const HANDLE deletion = CreateFileW(target.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (deletion == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_SHARING_VIOLATION)
            return FileError::InUse;
    } else {
        CloseHandle(deletion);
    }
    return FileError::None;
}

} // namespace

FileError openRegularFile(QFile &file, const QString &path)
{
    if (path.isEmpty())
        return FileError::NoName;
    if (isDeviceName(path))
        return FileError::NotRegularFile;
    // Opened with the system's call, which tells why it failed, for example
    // that another program holds the file without sharing it.
    const std::wstring name = nativeName(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return lastError();
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return FileError::NotRegularFile;
    const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return lastError();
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
}

namespace {
std::optional<FileIdentity> handleIdentity(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info))
        return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber, (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}
} // namespace

std::optional<FileIdentity> fileIdentity(const QString &path)
{
    if (path.isEmpty() || isDeviceName(path))
        return std::nullopt;
    // No access asked for: a file held without sharing, or one its rights
    // keep from being read, still tells who it is. Folders open only so.
    const HANDLE handle = CreateFileW(nativeName(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const std::optional<FileIdentity> identity = handleIdentity(handle);
    CloseHandle(handle);
    return identity;
}

std::optional<FileIdentity> openedFileIdentity(const QFile &file)
{
    if (file.handle() < 0)
        return std::nullopt;
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    return handleIdentity(handle);
}

QString resolvedName(const QString &path)
{
    if (path.isEmpty())
        return path;
    const std::wstring name = nativeName(path);
    std::wstring full(MAX_PATH, L'\0');
    DWORD length = GetFullPathNameW(name.c_str(), DWORD(full.size()), full.data(), nullptr);
    if (length >= full.size()) {
        full.resize(length);
        length = GetFullPathNameW(name.c_str(), DWORD(full.size()), full.data(), nullptr);
    }
    if (length == 0 || length >= full.size())
        return path;
    full.resize(length);
    // An existing file's name as its folder spells it, whatever letter case
    // or short name the path took, so that a name made from it (the backup's)
    // is spelt as the file. The search takes wildcards, which no file name holds.
    if (const size_t slash = full.find_last_of(L'\\');
        slash != std::wstring::npos && slash + 1 < full.size() && full.find_first_of(L"*?") == std::wstring::npos) {
        WIN32_FIND_DATAW found{};
        if (const HANDLE search = FindFirstFileW(full.c_str(), &found); search != INVALID_HANDLE_VALUE) {
            FindClose(search);
            full.replace(slash + 1, std::wstring::npos, found.cFileName);
        }
    }
    return QString::fromStdWString(full);
}

FileError writeBlocked(const QString &path)
{
    if (path.isEmpty())
        return FileError::NoName;
    std::wstring target;
    bool exists = false;
    return blocked(path, Links::Follow, target, exists);
}

FileError newFileBlocked(const QString &path)
{
    const std::wstring probe = nativeName(resolvedName(path)) + L"."
                               + std::to_wstring(QRandomGenerator::global()->bounded(1u << 30));
    const HANDLE handle = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return lastError();
    CloseHandle(handle);
    return FileError::None;
}

namespace detail {

// QSaveFile neither tells whether the flush to the disk succeeded nor writes
// in place on Windows, so the same steps are taken here with the system's own
// calls: a temporary beside the file, written, flushed, and renamed over it.
// Windows keeps no owner and mode to carry over.
FileError writeReplacing(const QString &path, QByteArrayView bytes, const QString &, Links links,
                         std::optional<QByteArray> *damaged)
{
    std::wstring target;
    bool exists = false;
    if (const FileError error = blocked(path, links, target, exists); error != FileError::None)
        return error;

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
        // The folder takes no new file.
        if (exists && links == Links::Follow && (code == ERROR_ACCESS_DENIED || code == ERROR_WRITE_PROTECT))
            return writeInPlace(QString::fromStdWString(target), bytes, damaged);
        return fromWindows(code);
    }
    code = writeAll(handle, 0, bytes);
    if (code == ERROR_SUCCESS && !FlushFileBuffers(handle))
        code = GetLastError();
    if (!CloseHandle(handle) && code == ERROR_SUCCESS)
        code = GetLastError();
    if (code == ERROR_SUCCESS
        && !MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        code = GetLastError();
        // Windows replaces no file that is open, even where its holder shares
        // reading, writing and deleting it, and then says only "access
        // denied". The file's rights and attributes were asked before and
        // allowed the write and the deletion, so an open that shares nothing
        // tells whether another program holds it.
        if (code == ERROR_ACCESS_DENIED && exists && heldByAnother(target))
            code = ERROR_SHARING_VIOLATION;
    }
    if (code != ERROR_SUCCESS)
        DeleteFileW(temporary.c_str());
    return fromWindows(code);
}

namespace {
HANDLE handleOf(qintptr handle)
{
    return reinterpret_cast<HANDLE>(handle);
}
} // namespace

InPlaceFile::~InPlaceFile()
{
    if (handleOf(m_handle) != INVALID_HANDLE_VALUE)
        CloseHandle(handleOf(m_handle));
}

FileError InPlaceFile::open(const QString &path)
{
    // Others may read meanwhile, but not write: the old bytes must stay the ones kept.
    const HANDLE handle = CreateFileW(nativeName(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return lastError();
    m_handle = reinterpret_cast<qintptr>(handle);
    return GetFileType(handle) == FILE_TYPE_DISK ? FileError::None : FileError::NotRegularFile;
}

FileError InPlaceFile::size(qint64 &bytes) const
{
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handleOf(m_handle), &size))
        return lastError();
    bytes = size.QuadPart;
    return FileError::None;
}

FileError InPlaceFile::readAt(qint64 offset, char *data, qint64 count) const
{
    while (count > 0) {
        OVERLAPPED at{};
        at.Offset = DWORD(offset);
        at.OffsetHigh = DWORD(offset >> 32);
        DWORD read = 0;
        if (!ReadFile(handleOf(m_handle), data, DWORD(std::min<qint64>(count, qint64(1) << 30)), &read, &at))
            return lastError();
        if (read == 0)
            return FileError::IoError; // shorter than it said
        data += read;
        offset += read;
        count -= read;
    }
    return FileError::None;
}

FileError InPlaceFile::reserve(qint64 bytes)
{
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = bytes;
    if (SetFileInformationByHandle(handleOf(m_handle), FileAllocationInfo, &allocation, sizeof allocation))
        return FileError::None;
    const FileError error = lastError();
    return error == FileError::DiskFull ? error : FileError::None;
}

FileError InPlaceFile::writeAt(qint64 offset, QByteArrayView bytes)
{
    return fromWindows(writeAll(handleOf(m_handle), offset, bytes));
}

FileError InPlaceFile::resize(qint64 bytes)
{
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = bytes;
    return SetFileInformationByHandle(handleOf(m_handle), FileEndOfFileInfo, &end, sizeof end) ? FileError::None
                                                                                                 : lastError();
}

FileError InPlaceFile::flush()
{
    return FlushFileBuffers(handleOf(m_handle)) ? FileError::None : lastError();
}

} // namespace detail

} // namespace morvella
