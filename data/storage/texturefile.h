#pragma once

#include "texturedictionary.h"

#include <QString>

namespace morvella {

// readTextureDictionary on the file at `path`, which is only read; a file
// beyond kMaxDictionaryBytes is not read at all.
TextureDictionary loadTextureDictionary(const QString &path);

} // namespace morvella
