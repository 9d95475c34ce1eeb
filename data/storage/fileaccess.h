#pragma once

#include "fileerror.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <optional>

// The editor's ways to a file: reading one, telling whether two names are one
// file, and replacing one safely. One interface; the system's own calls are in
// fileaccess_unix.cpp and fileaccess_win.cpp, what both share in fileaccess.cpp.
namespace morvella {

// Whether a write may follow a symbolic link at `path` to the file it names.
enum class Links { Follow, Refuse };

// Opens the regular file at `path`, or the one a link leads to, for reading.
// Anything else (a folder, a FIFO, a device) fails at once: no open call waits
// for a writer, and no device is read without end.
FileError openRegularFile(QFile &file, const QString &path);

// A file as the system knows it, whatever name it was reached by: device and
// inode on Unix; on Windows the volume's serial number and the file's index,
// asked of an opened handle. Links, another drive letter for the same folder,
// "..", a short name or other letter case all give the same identity.
struct FileIdentity
{
    quint64 volume = 0;
    quint64 index = 0;
    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};
// Nothing when no file can be reached by `path`.
std::optional<FileIdentity> fileIdentity(const QString &path);
// The identity of the file that `file` has open, whatever was put at its name since.
std::optional<FileIdentity> openedFileIdentity(const QFile &file);

// What a file was when the editor read or wrote it: which file, how long,
// and a hash of its bytes. The hash decides where another program wrote the
// file in place at the same size within the same second, which neither the
// size nor the modification time shows; and a file merely touched, or
// copied back unchanged, is not taken for a changed one.
struct FileStamp
{
    std::optional<FileIdentity> identity;
    qint64 size = 0;
    QByteArray hash;
};
FileStamp fileStamp(std::optional<FileIdentity> identity, QByteArrayView bytes);
// Whether the file at `path` is another file now, or holds other bytes,
// than `stamp` says; also where none can be read there any more.
bool changedSince(const QString &path, const FileStamp &stamp);

// `path` as the system resolves it into a file's name. Windows makes the path
// absolute and drops the dots and blanks that end a part of it, so that
// "particle.cfg." names "particle.cfg", and spells an existing file's name as
// its folder does ("PARTICLE.CFG" and "PARTIC~1.CFG" name "particle.cfg");
// elsewhere the name is as given.
QString resolvedName(const QString &path);

// Whether `a` and `b` name one file: by identity where both exist, and by the
// resolved, absolute name too, so a file replaced since still counts as itself.
bool sameFile(const QString &a, const QString &b);

// What would stop a write to `path` before anything is written: a file that
// is read-only, held by another program, a folder or a device, a folder on the
// way that is missing. None for a writable file and for a new name.
FileError writeBlocked(const QString &path);

// Whether a new file can be made beside `path`, found out by making one and
// removing it again: None, or why not. A folder that takes no new file (a
// game's folder under "Program Files" without administrator rights) can still
// hold a writable file, which is then written in place.
FileError newFileBlocked(const QString &path);

// The largest file written in place: its old bytes are kept in memory while
// it is written. A particle file is 10 to 30 KB.
inline constexpr qint64 kInPlaceLimit = 16 * 1024 * 1024;

// Writes `bytes` as the whole new content of `path`. The file is replaced only
// once every byte has been written and flushed to the disk, so after a failure
// the old file is unchanged and no temporary file is left. On Unix a replaced
// file keeps the owner, group and mode that the regular file at `identityOf`
// has (by default the file itself). With Links::Refuse, a link or anything
// else but a regular file at `path` is never written through: the write fails
// at once.
// Only a regular file of at most kInPlaceLimit bytes in a folder where no new
// file can be made is written in place: the room for the new text is made
// first, and a failure part-way puts the old bytes back. Only where that fails
// too is the file left damaged; `damaged`, if given, then gets its old bytes.
FileError writeFileSafely(const QString &path, QByteArrayView bytes, const QString &identityOf,
                          Links links = Links::Follow, std::optional<QByteArray> *damaged = nullptr);
FileError writeFileSafely(const QString &path, QByteArrayView bytes);

namespace testing {

// Makes every write in place fail part-way, as a failing disk would, so that
// the tests can show what such a failure leaves: the new text stops with an
// I/O error after `afterBytes` bytes (-1: no failure), and with
// `restoringFails` the writing back of the old bytes stops half-way too.
void setInPlaceFault(qint64 afterBytes, bool restoringFails);

} // namespace testing

} // namespace morvella
