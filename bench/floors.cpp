/*
 * Reads and writes a particle file with as little work as possible, as a yardstick for the
 * measured times. The reader takes the whole file in one call and walks it once, line by line,
 * summing the numbers behind each name. The writer sizes one buffer for the longest possible text,
 * fills it and hands it over in a single write. Failure shows in the return value, which is -1 for
 * the reader.
 */
#include "floors.h"

#include <charconv>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvella::bench {

namespace {

bool isSeparator(char c)
{
    // Counting '\r' as a blank keeps a CRLF line end from being taken for one more token.
    return c == ' ' || c == '\t' || c == '\r';
}

} // namespace

double floorRead(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return -1;
    struct stat info {};
    ::fstat(fd, &info);
    const size_t size = size_t(info.st_size);
    const std::unique_ptr<char[]> bytes(new char[size]);
    const bool complete = ::read(fd, bytes.get(), size) == ssize_t(size);
    ::close(fd);
    if (!complete)
        return -1;

    double sum = 0;
    const char *p = bytes.get();
    const char *const end = p + size;
    while (p != end) {
        const char *lineEnd = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        if (!lineEnd)
            lineEnd = end;
        if (*p != ';') {
            while (p != lineEnd && isSeparator(*p))
                ++p;
            while (p != lineEnd && !isSeparator(*p)) // the name
                ++p;
            for (;;) {
                while (p != lineEnd && isSeparator(*p))
                    ++p;
                if (p == lineEnd)
                    break;
                double value = 0;
                // A token that from_chars rejects adds 0, and the skip below carries p to its end,
                // so the loop still moves on.
                p = std::from_chars(p, lineEnd, value).ptr;
                sum += value;
                while (p != lineEnd && !isSeparator(*p))
                    ++p;
            }
        }
        p = lineEnd == end ? end : lineEnd + 1;
    }
    return sum;
}

bool floorWrite(const ParticleTable &table, const std::string &path)
{
    constexpr size_t kValueSpace = 24; // "-1.23456789012345e-308" and a separator
    size_t capacity = 0;
    // The longest value takes 22 characters and its tab one more, within the 24 reserved; the last
    // 2 bytes are for the CRLF.
    for (int slot = 1; slot <= table.entryCount(); ++slot)
        capacity += size_t(table.name(slot).size()) + kColumnCount * kValueSpace + 2;
    const std::unique_ptr<char[]> buffer(new char[capacity]);

    char *w = buffer.get();
    for (int slot = 1; slot <= table.entryCount(); ++slot) {
        const QByteArrayView name = table.name(slot);
        std::memcpy(w, name.data(), size_t(name.size()));
        w += name.size();
        for (const double value : table.row(slot)) {
            *w++ = '\t';
            w = std::to_chars(w, w + kValueSpace, value, std::chars_format::general, 15).ptr;
        }
        *w++ = '\r';
        *w++ = '\n';
    }

    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const ssize_t length = w - buffer.get();
    const bool written = ::write(fd, buffer.get(), size_t(length)) == length;
    // close stands first so that the descriptor is released after a short write too.
    return ::close(fd) == 0 && written;
}

} // namespace morvella::bench
