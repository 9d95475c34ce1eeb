#pragma once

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

} // namespace morvella
