#include "document.h"

#include "saveprotocol.h"
#include "texts.h"

#include <QFileInfo>

namespace morvella {

namespace {

// Whether two paths name one file: by the file itself where both exist, by name otherwise.
bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo first(a), second(b);
    if (first.exists() && second.exists())
        return first == second;
    return first.absoluteFilePath() == second.absoluteFilePath();
}

} // namespace

ReadResult Document::load(StatusSink &status, FileFacts *facts)
{
    m_table.reset();
    const ReadResult result = Datei_oeffnen(m_table, m_rowBuffer, m_path, status, facts);
    m_held = !result.failed ? Held::Everything : result.failedLine > 0 ? Held::Part : Held::Nothing;
    m_partialPath = m_held == Held::Part ? m_path : QString();
    m_partialLine = m_held == Held::Part ? result.failedLine : 0;
    forgetChanges();
    return result;
}

void Document::setValue(int slot, int column, double value)
{
    if (!gameOf(game()).hasColumn(Col(column)))
        return;
    const double old = m_table.value(slot, column);
    m_table.setValue(slot, column, value);
    if (slot == 0)
        return;
    const auto found = m_fileValues.find(key(slot, column));
    if (found == m_fileValues.end()) {
        if (value != old) {
            m_fileValues.emplace(key(slot, column), old);
            ++m_changedColumns[slot];
        }
    } else if (value == found->second) {
        // Typed back to what the file holds: no change any more.
        m_fileValues.erase(found);
        if (const auto entry = m_changedColumns.find(slot); --entry->second == 0)
            m_changedColumns.erase(entry);
    }
}

std::optional<double> Document::fileValue(int slot, int column) const
{
    const auto found = m_fileValues.find(key(slot, column));
    return found == m_fileValues.end() ? std::nullopt : std::optional(found->second);
}

bool Document::mayDiscardChanges(Dialogs &dialogs) const
{
    if (!isModified())
        return true;
    return dialogs.ask({texts::discardQuestion(changedEntryCount()), texts::discardQuestionTitle(),
                        Dialogs::Buttons::YesNo, Dialogs::Icon::Question, Dialogs::Answer::No})
        == Dialogs::Answer::Yes;
}

bool Document::mayOverwrite(Dialogs &dialogs) const
{
    // A name that is no file yet loses nothing.
    if (m_held == Held::Everything || !QFileInfo::exists(m_path))
        return true;
    if (m_held == Held::Part && !sameFile(m_partialPath, m_path))
        return true;
    const QString text =
        m_held == Held::Part ? texts::partialSaveQuestion(m_partialLine) : texts::unreadSaveQuestion();
    return dialogs.ask({text, texts::partialSaveQuestionTitle(), Dialogs::Buttons::YesNo, Dialogs::Icon::Information,
                        Dialogs::Answer::No})
        == Dialogs::Answer::Yes;
}

bool Document::save(Dialogs &dialogs, StatusSink &status)
{
    if (!Speichern_Befehl(m_table, m_path, dialogs, status))
        return false;
    forgetChanges();
    return true;
}

bool Document::saveAs(StatusSink &status)
{
    if (!speichern_(m_table, m_path, status))
        return false;
    forgetChanges();
    return true;
}

void Document::forgetChanges()
{
    m_fileValues.clear();
    m_changedColumns.clear();
}

} // namespace morvella
