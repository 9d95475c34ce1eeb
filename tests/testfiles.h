#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

// The bytes of the file at `path`; "<missing>" where it cannot be read, so
// that a comparison tells a file that is not there from an empty one.
inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Writes `bytes` to `path` whole; false where that failed.
[[nodiscard]] inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// As another program changes a file: by putting a new file in its place, as
// sed -i and most editors do; and by writing it in place, which keeps its
// identity. Given as many bytes, the second keeps the size and the
// modification time to the millisecond too, so that only the bytes tell the
// change.
[[nodiscard]] inline bool replaceFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

[[nodiscard]] inline bool overwriteInPlace(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    const QDateTime modified = QFileInfo(path).lastModified();
    return file.open(QIODevice::ReadWrite) && file.write(bytes) == bytes.size() && file.resize(bytes.size())
           && file.flush() && file.setFileTime(modified, QFileDevice::FileModificationTime);
}
