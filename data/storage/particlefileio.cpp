#include "particlefileio.h"

#include "fileaccess.h"
#include "texts.h"

#include <QFile>

#include <new>

namespace morvella {

ReadResult Datei_oeffnen(ParticleTable &table, Row &rowBuffer, const QString &path, StatusSink &status,
                         FileFacts *facts, std::optional<FileStamp> *stamp)
{
    ReadResult result{true, 0};
    if (facts)
        *facts = {};
    if (stamp)
        stamp->reset();
    try {
        QFile file(path);
        result.error = openRegularFile(file, path);
        // Asked of the opened file, before a byte of it is read; and once
        // more of what was read, in case another program made it grow meanwhile.
        if (result.error == FileError::None && file.size() > kParticleFileLimit)
            result.error = FileError::FileTooLarge;
        if (result.error == FileError::None) {
            const QByteArray text = file.readAll();
            if (file.error() != QFileDevice::NoError) {
                result.error = FileError::IoError;
            } else if (text.size() > kParticleFileLimit) {
                result.error = FileError::FileTooLarge;
            } else {
                if (stamp)
                    *stamp = fileStamp(openedFileIdentity(file), text);
                result = readParticleText(table, rowBuffer, text, facts);
                if (facts)
                    facts->path = path;
            }
        }
    } catch (const std::bad_alloc &) {
        // A file too large for the memory left is a failed load, not a crash;
        // the entries read so far stay.
        result = {true, 0, FileError::OutOfMemory};
    }
    if (result.failed)
        status.setStatus(texts::title() + texts::readFailureSuffix(result.failedLine, result.error));
    return result;
}

bool writeParticleFile(const ParticleTable &table, const QString &path, StatusSink &status,
                       std::optional<DamagedFile> *damaged)
{
    // The whole text is made before the file is touched.
    std::optional<QByteArray> lost;
    FileError error = FileError::None;
    try {
        error = writeFileSafely(path, particleText(table), path, Links::Follow, &lost);
    } catch (const std::bad_alloc &) {
        error = FileError::OutOfMemory; // the old file is untouched: nothing was written yet
    }
    if (error != FileError::None)
        status.setStatus(lost ? texts::damagedFileCaption(error) : texts::saveFailureCaption(error));
    if (damaged && lost)
        *damaged = DamagedFile{error, std::move(*lost)};
    return error == FileError::None;
}

} // namespace morvella
