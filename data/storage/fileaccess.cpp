#include "fileaccess.h"

#include "fileaccess_p.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <new>

namespace morvella {

namespace {

struct InPlaceFault
{
    qint64 afterBytes = -1;
    bool restoringFails = false;
};
InPlaceFault g_fault;

// The write of the new text, or of the old bytes back, as far as a fault the
// tests have set lets it go.
FileError writeFrom(detail::InPlaceFile &file, QByteArrayView bytes, qint64 stopAt)
{
    if (stopAt < 0)
        return file.writeAt(0, bytes);
    if (const FileError error = file.writeAt(0, bytes.first(std::min<qint64>(stopAt, bytes.size())));
        error != FileError::None)
        return error;
    return FileError::IoError;
}

QString comparableName(const QString &path)
{
    return QDir::cleanPath(QFileInfo(resolvedName(path)).absoluteFilePath());
}

} // namespace

namespace testing {

void setInPlaceFault(qint64 afterBytes, bool restoringFails)
{
    g_fault = {afterBytes, restoringFails};
}

} // namespace testing

bool sameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const std::optional<FileIdentity> first = fileIdentity(a), second = fileIdentity(b);
    if (first && second && *first == *second)
        return true;
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity names = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity names = Qt::CaseSensitive;
#endif
    return comparableName(a).compare(comparableName(b), names) == 0;
}

FileStamp fileStamp(std::optional<FileIdentity> identity, QByteArrayView bytes)
{
    return {identity, bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)};
}

bool changedSince(const QString &path, const FileStamp &stamp)
{
    QFile file;
    if (openRegularFile(file, path) != FileError::None)
        return true;
    // Another file, or another size, tells without reading a byte.
    if (openedFileIdentity(file) != stamp.identity || file.size() != stamp.size)
        return true;
    try {
        // In pieces: the file was just read into the table, and a long one
        // is not held a second time beside it.
        QCryptographicHash hash(QCryptographicHash::Sha256);
        QByteArray piece(qsizetype(64 * 1024), Qt::Uninitialized);
        qint64 read = 0;
        // One byte more, for a file that grows while it is read.
        while (read <= stamp.size) {
            const qint64 got = file.read(piece.data(), std::min(qint64(piece.size()), stamp.size + 1 - read));
            if (got <= 0)
                break;
            hash.addData(QByteArrayView(piece.constData(), got));
            read += got;
        }
        return file.error() != QFileDevice::NoError || read != stamp.size || hash.result() != stamp.hash;
    } catch (const std::bad_alloc &) {
        return true;
    }
}

FileError writeFileSafely(const QString &path, QByteArrayView bytes, const QString &identityOf, Links links,
                          std::optional<QByteArray> *damaged)
{
    if (path.isEmpty())
        return FileError::NoName;
    return detail::writeReplacing(path, bytes, identityOf, links, damaged);
}

FileError writeFileSafely(const QString &path, QByteArrayView bytes)
{
    return writeFileSafely(path, bytes, path);
}

namespace detail {

// The room comes first, beyond the old end, so that a full disk stops the
// write before the old bytes are touched. They are kept, and written back
// where the new text or its flush fails part-way.
FileError writeInPlace(const QString &path, QByteArrayView bytes, std::optional<QByteArray> *damaged)
{
    InPlaceFile file;
    if (const FileError error = file.open(path); error != FileError::None)
        return error;
    qint64 oldSize = 0;
    if (const FileError error = file.size(oldSize); error != FileError::None)
        return error;
    if (oldSize > kInPlaceLimit || bytes.size() > kInPlaceLimit)
        return FileError::FileTooLarge;
    QByteArray old;
    try {
        old.resize(oldSize);
    } catch (const std::bad_alloc &) {
        return FileError::OutOfMemory;
    }
    if (const FileError error = file.readAt(0, old.data(), oldSize); error != FileError::None)
        return error;

    const qint64 newSize = bytes.size();
    if (newSize > oldSize) {
        FileError error = file.reserve(newSize);
        if (error == FileError::None)
            error = file.writeAt(oldSize, bytes.sliced(oldSize));
        // A quota on a network share may show only at the flush.
        if (error == FileError::None)
            error = file.flush();
        if (error != FileError::None) {
            (void)file.resize(oldSize);
            return error;
        }
    }

    FileError error = writeFrom(file, bytes, g_fault.afterBytes);
    if (error == FileError::None)
        error = file.resize(newSize);
    if (error == FileError::None)
        error = file.flush();
    if (error == FileError::None)
        return FileError::None;

    FileError restored = writeFrom(file, old, g_fault.restoringFails ? oldSize / 2 : -1);
    if (restored == FileError::None)
        restored = file.resize(oldSize);
    if (restored == FileError::None)
        restored = file.flush();
    if (restored != FileError::None && damaged)
        *damaged = std::move(old);
    return error;
}

} // namespace detail

} // namespace morvella
