#pragma once

#include <QByteArrayView>

namespace morvella {

// Splits text into lines at CR LF, LF or a lone CR. A line end after the last
// line makes no further, empty line.
class Lines
{
public:
    explicit Lines(QByteArrayView text)
        : m_p(text.data())
        , m_end(text.data() + text.size())
    {}

    bool next(QByteArrayView &line)
    {
        if (m_p == m_end)
            return false;
        const char *lineEnd = m_p;
        while (lineEnd != m_end && *lineEnd != '\n' && *lineEnd != '\r')
            ++lineEnd;
        line = QByteArrayView(m_p, lineEnd - m_p);
        m_p = lineEnd;
        if (m_p != m_end && *m_p++ == '\r' && m_p != m_end && *m_p == '\n')
            ++m_p;
        return true;
    }

private:
    const char *m_p;
    const char *m_end;
};

} // namespace morvella
