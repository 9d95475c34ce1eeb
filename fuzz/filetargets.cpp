#include "targets.h"

#include "particlefile.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace morvella::fuzz {

namespace {

QByteArrayView bytes(const uint8_t *data, size_t size)
{
    return QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Lines as a text editor counts them: CR LF, LF and a lone CR each end one,
// and text after the last line end makes one more.
qsizetype lineCount(QByteArrayView text)
{
    qsizetype lines = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            ++lines;
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        }
    }
    if (!text.empty() && text.back() != '\r' && text.back() != '\n')
        ++lines;
    return lines;
}

// The 15 significant digits a file keeps of a value, worked out without the
// editor's own number forms.
std::string digits15(double value)
{
    // 15 digits of the largest doubles would round past the largest double,
    // so the editor writes the largest 15-digit number below it.
    constexpr double kLargest15Digits = 1.79769313486231e308;
    if (std::abs(value) > kLargest15Digits)
        value = std::copysign(kLargest15Digits, value);
    char text[32];
    char *end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 14).ptr;
    return std::string(text, end);
}

bool sameTo15Digits(double a, double b)
{
    // Minus zero is written as "0".
    return (a == 0 && b == 0) || digits15(a) == digits15(b);
}

} // namespace

void reader(const uint8_t *data, size_t size)
{
    const QByteArrayView text = bytes(data, size);
    ParticleTable table;
    Row rowBuffer{};
    const ReadResult result = readParticleText(table, rowBuffer, text);

    const qsizetype lines = lineCount(text);
    check(table.entryCount() <= lines, "more entries than lines");
    if (result.failed) {
        check(result.failedLine >= 1 && result.failedLine <= lines, "the failed line is not a line of the text");
        check(table.entryCount() < result.failedLine, "an entry from the failed line or after it");
    } else {
        check(result.failedLine == 0, "a failed line without a failure");
    }
    for (int slot = 1; slot <= table.entryCount(); ++slot) {
        const QByteArrayView name = table.name(slot);
        check(!name.empty(), "an empty name");
        for (const char c : name)
            check(c != ' ' && c != '\t' && c != '\r' && c != '\n', "a name holds a separator or line end");
        for (const double value : table.row(slot))
            check(std::isfinite(value), "a value that is not finite");
    }
}

void roundTrip(const uint8_t *data, size_t size)
{
    ParticleTable first;
    Row rowBuffer{};
    if (readParticleText(first, rowBuffer, bytes(data, size)).failed)
        return;
    for (int slot = 1; slot <= first.entryCount(); ++slot) {
        if (first.name(slot).size() >= 40)
            return;
    }

    const QByteArray written = particleText(first);
    ParticleTable second;
    Row secondBuffer{};
    check(!readParticleText(second, secondBuffer, written).failed, "the written file does not read back");
    check(second.entryCount() == first.entryCount(), "the written file has another number of entries");
    for (int slot = 1; slot <= first.entryCount(); ++slot) {
        check(second.name(slot) == first.name(slot), "a name changed on its way through the file");
        for (int column = 0; column < kColumnCount; ++column)
            check(sameTo15Digits(first.value(slot, column), second.value(slot, column)),
                  "a value changed on its way through the file");
    }
    check(particleText(second) == written, "writing the read-back table gives another file");
}

} // namespace morvella::fuzz
