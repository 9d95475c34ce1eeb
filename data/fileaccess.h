#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QString>

// The editor's two ways to a file: reading one, and replacing one safely.
namespace morvella {

// Why a file could not be read or written, in the terms a user can act on;
// the system's own error codes map onto these (texts::failureReason).
enum class FileError {
    None,
    NoName,         // the path is empty
    FileMissing,
    FolderMissing,  // a folder on the way to the file does not exist
    NotRegularFile, // a folder, a FIFO, a device; or a link where none may be
    AccessDenied,
    ReadOnly,       // the file itself is marked read-only
    ReadOnlyDisk,   // the drive or file system takes no writes
    InUse,          // another program holds the file
    DiskFull,
    NameTooLong,
    InvalidName,
    FileTooLarge,
    OutOfMemory,
    IoError,        // the disk or the network reported a fault
    Other,
};

// Whether a write may follow a symbolic link at `path` to the file it names.
enum class Links { Follow, Refuse };

// Opens the regular file at `path`, or the one a link leads to, for reading.
// Anything else (a folder, a FIFO, a device) fails at once: no open call waits
// for a writer, and no device is read without end.
FileError openRegularFile(QFile &file, const QString &path);

// Writes `bytes` as the whole new content of `path`. The file is replaced only
// once every byte has been written and flushed to the disk, so after a failure
// the old file is unchanged and no temporary file is left. On Unix a replaced
// file keeps the owner, group and mode that the regular file at `identityOf`
// has (by default the file itself). Only a regular file in a folder where no
// new file can be made is written in place, and a failure part-way through
// then leaves it cut short. With Links::Refuse, a link or anything else but a
// regular file at `path` is never written through: the write fails at once.
FileError writeFileSafely(const QString &path, QByteArrayView bytes, const QString &identityOf,
                          Links links = Links::Follow);
FileError writeFileSafely(const QString &path, QByteArrayView bytes);

} // namespace morvella
