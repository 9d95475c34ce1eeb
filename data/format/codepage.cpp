#include "codepage.h"

#include <algorithm>
#include <iterator>

namespace morvella {

namespace {
// Windows-1252 is Latin-1 but for 0x80 to 0x9F; its five unused bytes there
// decode as the C1 control of the same value, as Windows itself does.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

QString fromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = QChar(byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : char16_t(byte));
    }
    return text;
}

QByteArray toWindows1252(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        char byte = '?';
        if (u < 0x80 || (u >= 0xA0 && u < 0x100)) {
            byte = char(u);
        } else {
            const auto *found = std::find(std::begin(kHigh), std::end(kHigh), u);
            if (found != std::end(kHigh))
                byte = char(0x80 + (found - std::begin(kHigh)));
        }
        bytes.append(byte);
    }
    return bytes;
}

} // namespace morvella
