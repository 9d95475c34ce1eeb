#pragma once

// What fileaccess.cpp shares with the file of each system: the write that
// replaces a file, and the few calls of a file written in place.
#include "fileaccess.h"

namespace morvella::detail {

// The system's write of a non-empty `path`: a temporary beside the file,
// flushed and renamed over it; writeInPlace() where the folder takes no new file.
FileError writeReplacing(const QString &path, QByteArrayView bytes, const QString &identityOf, Links links,
                         std::optional<QByteArray> *damaged);

// Overwrites the regular file at `path` with `bytes` in place, or leaves its
// old bytes (see writeFileSafely).
FileError writeInPlace(const QString &path, QByteArrayView bytes, std::optional<QByteArray> *damaged);

// A regular file opened for reading and writing in place, each call whole or
// with the system's reason. Closed when it goes.
class InPlaceFile
{
public:
    InPlaceFile() = default;
    ~InPlaceFile();
    InPlaceFile(const InPlaceFile &) = delete;
    InPlaceFile &operator=(const InPlaceFile &) = delete;

    // Anything but a regular file fails with FileError::NotRegularFile.
    FileError open(const QString &path);
    FileError size(qint64 &bytes) const;
    FileError readAt(qint64 offset, char *data, qint64 count) const;
    // Asks the file system for room up to `bytes` without touching what the
    // file holds. Where the system has no such call, or one that does not
    // hold the room for real (a sparse file), nothing is reserved, and None:
    // writing past the old end is what holds the room then.
    FileError reserve(qint64 bytes);
    FileError writeAt(qint64 offset, QByteArrayView bytes);
    FileError resize(qint64 bytes);
    FileError flush();

private:
    qintptr m_handle = -1; // a file descriptor, or a Windows HANDLE
};

} // namespace morvella::detail
