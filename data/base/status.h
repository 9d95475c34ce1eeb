#pragma once

#include <QString>

namespace morvella {

// The editor's one line of status text; the main window shows it as its caption.
class StatusSink
{
public:
    virtual ~StatusSink() = default;
    virtual void setStatus(const QString &text) = 0;
};

// A sink that only keeps the last text, for use without a window.
class StatusText final : public StatusSink
{
public:
    void setStatus(const QString &text) override { m_text = text; }
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

} // namespace morvella
