#pragma once

#include <QByteArrayView>

namespace morvella {

// Splits text into lines at CR LF, LF or a lone CR. A line end after the last
// line makes no further, empty line.
class Lines
{
public:
    // How the last line returned by next() ended.
    enum class End { None, Lf, CrLf, Cr };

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
        m_lastEnd = End::None;
        if (m_p != m_end) {
            m_lastEnd = *m_p++ == '\n' ? End::Lf : End::Cr;
            if (m_lastEnd == End::Cr && m_p != m_end && *m_p == '\n') {
                m_lastEnd = End::CrLf;
                ++m_p;
            }
        }
        return true;
    }

    End lastEnd() const { return m_lastEnd; }

private:
    const char *m_p;
    const char *m_end;
    End m_lastEnd = End::None;
};

} // namespace morvella
