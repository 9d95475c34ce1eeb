/*
 * Loads a texture dictionary in one read and turns a file failure into the same `error` text that
 * a parse fault uses.
 */
#include "texturefile.h"

#include "fileaccess.h"
#include "texts.h"

#include <QFile>

namespace morvella {

TextureDictionary loadTextureDictionary(const QString &path)
{
    TextureDictionary dictionary;
    QFile file;
    FileError error = openRegularFile(file, path);
    if (error == FileError::None && file.size() > kMaxDictionaryBytes)
        error = FileError::FileTooLarge;
    if (error != FileError::None) {
        dictionary.error = texts::failureReason(error);
        return dictionary;
    }
    const QByteArray bytes = file.readAll();
    // A read that stopped early gives no other sign here than fewer bytes than the file holds.
    if (bytes.size() != file.size()) {
        dictionary.error = texts::failureReason(FileError::IoError);
        return dictionary;
    }
    return readTextureDictionary(bytes);
}

} // namespace morvella
