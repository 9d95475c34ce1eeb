/*
 * Tracks where the table came from, which files hold it and which values were edited, and uses
 * this to decide when a save needs a question. A load resets all of that state; edits then collect
 * in m_fileValues until a successful save or the next load clears them. The caller has to ask
 * mayDiscardChanges() before load(), and maySave() or maySaveAs() before the matching save, as the
 * loading and saving functions do not call these themselves.
 */
#include "document.h"

#include "saveprotocol.h"
#include "texts.h"

#include <QFileInfo>

#include <algorithm>

namespace morvella {

bool Document::KnownFile::is(const QString &other) const
{
    if (identity) {
        if (const std::optional<FileIdentity> otherIdentity = fileIdentity(other); otherIdentity == identity)
            return true;
    }
    // Or by name: a file that was replaced since, by this editor's save too, is still the one.
    return sameFile(path, other);
}

ReadResult Document::load(StatusSink &status, FileFacts *facts)
{
    // The old table goes before the read, so a failed load cannot leave its entries under the new
    // path.
    m_table.reset();
    const ReadResult result = Datei_oeffnen(m_table, m_rowBuffer, m_path, status, facts);
    m_held = !result.failed ? Held::Everything : result.failedLine > 0 ? Held::Part : Held::Nothing;
    // m_source is empty exactly when m_held is Nothing; mayReplace() relies on this when it
    // dereferences it.
    m_source = m_held == Held::Nothing ? std::nullopt : std::optional(KnownFile{m_path, fileIdentity(m_path)});
    m_partialLine = m_held == Held::Part ? result.failedLine : 0;
    m_written.clear();
    m_tablePath = m_path;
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
    // The first edit stores the old value, and later ones leave it alone. If the file holds 5,
    // typing 8 records 5 and counts one changed column, typing 9 alters neither, and typing 5
    // again removes the record. The slot's count is erased at zero because entryChanged() and
    // changedEntryCount() go by the presence of a key.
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

bool Document::maySave(Dialogs &dialogs, StatusSink &status) const
{
    return mayReplace(dialogs, status, false);
}

bool Document::maySaveAs(Dialogs &dialogs, StatusSink &status) const
{
    return mayReplace(dialogs, status, true);
}

// The order of the checks matters. A partly read source is asked about before wrote() can let it
// pass, even if it was saved over since. A file already written passes before the remaining
// questions. Held::Nothing is handled before m_source is dereferenced. `replacingAsked` skips just
// the last question, about a file the table was not loaded from.
bool Document::mayReplace(Dialogs &dialogs, StatusSink &status, bool replacingAsked) const
{
    // A question whose answer changes nothing is not asked.
    if (const FileError blocked = writeBlocked(m_path); blocked != FileError::None) {
        status.setStatus(texts::saveFailureCaption(blocked));
        return false;
    }
    // A name that is no file yet loses nothing.
    if (!fileIdentity(m_path) && !QFileInfo::exists(m_path))
        return true;
    const auto ask = [&dialogs](const QString &text) {
        return dialogs.ask({text, texts::partialSaveQuestionTitle(), Dialogs::Buttons::YesNo,
                            Dialogs::Icon::Information, Dialogs::Answer::No})
               == Dialogs::Answer::Yes;
    };
    if (m_held == Held::Part && m_source->is(m_path))
        return ask(texts::partialSaveQuestion(m_partialLine));
    if (wrote(m_path))
        return true;
    if (m_held == Held::Nothing)
        return ask(texts::unreadSaveQuestion());
    if (replacingAsked || m_source->is(m_path))
        return true;
    return ask(texts::notLoadedSaveQuestion(m_path, m_source->path));
}

bool Document::save(Dialogs &dialogs, StatusSink &status)
{
    // On failure the recorded changes stay, so the document still counts as modified.
    if (!Speichern_Befehl(m_table, m_path, dialogs, status))
        return false;
    saved();
    return true;
}

bool Document::saveAs(Dialogs &dialogs, StatusSink &status)
{
    if (!writeTable(m_table, m_path, dialogs, status))
        return false;
    saved();
    return true;
}

bool Document::wrote(const QString &path) const
{
    return std::any_of(m_written.begin(), m_written.end(), [&path](const KnownFile &f) { return f.is(path); });
}

// The identity is taken after the write, so it is that of the file as saved. m_source stays as the
// load left it.
void Document::saved()
{
    // Once by each name: saving again does not make the list grow.
    if (!wrote(m_path))
        m_written.push_back({m_path, fileIdentity(m_path)});
    m_tablePath = m_path;
    forgetChanges();
}

void Document::forgetChanges()
{
    m_fileValues.clear();
    m_changedColumns.clear();
}

} // namespace morvella
