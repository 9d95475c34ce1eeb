#include "document.h"

#include "gamecheck.h"
#include "particlefileio.h"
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

ReadResult Document::load(StatusSink &status)
{
    m_table.reset();
    m_facts = {};
    const ReadResult result = Datei_oeffnen(m_table, m_rowBuffer, m_path, status, &m_facts);
    m_held = !result.failed ? Held::Everything : result.failedLine > 0 ? Held::Part : Held::Nothing;
    m_source = m_held == Held::Nothing ? std::nullopt : std::optional(KnownFile{m_path, fileIdentity(m_path)});
    m_partialLine = m_held == Held::Part ? result.failedLine : 0;
    m_written.clear();
    m_tablePath = m_path;
    forgetChanges();
    m_history.clear();
    emit historyChanged();
    emit loaded();
    return result;
}

const FileFacts *Document::readFacts() const
{
    // A load that found no file has facts that tell nothing was read.
    return m_facts.read || m_held == Held::Nothing ? &m_facts : nullptr;
}

void Document::setValue(int slot, int column, double value)
{
    edit({{slot, column, value}}, EditHistory::Merge::Never);
}

void Document::typeValue(int slot, int column, double value)
{
    edit({{slot, column, value}}, EditHistory::Merge::Typing);
}

void Document::setValues(int slot, const std::vector<std::pair<int, double>> &values)
{
    std::vector<ValueEdit> edits;
    edits.reserve(values.size());
    for (const auto &[column, value] : values)
        edits.push_back({slot, column, value});
    edit(edits, EditHistory::Merge::Never);
}

void Document::setEntryValues(const std::vector<ValueEdit> &edits)
{
    edit(edits, EditHistory::Merge::Never);
}

void Document::edit(const std::vector<ValueEdit> &edits, EditHistory::Merge merge)
{
    const bool wasModified = isModified();
    std::vector<ValueChange> changes;
    for (const ValueEdit &e : edits) {
        const double old = m_table.value(e.slot, e.column);
        // Slot 0 is no entry: nothing there to undo.
        if (store(e.slot, e.column, e.value) && e.slot != 0)
            changes.push_back({e.slot, e.column, old, e.value});
    }
    m_history.record(changes, merge);
    for (const ValueEdit &e : edits)
        if (gameOf(game()).hasColumn(Col(e.column)))
            emit valueChanged(e.slot, e.column);
    if (isModified() != wasModified)
        emit modifiedChanged(isModified());
    emit historyChanged();
}

void Document::undo()
{
    if (const std::vector<ValueChange> *step = m_history.undo())
        replay(*step, true);
}

void Document::redo()
{
    if (const std::vector<ValueChange> *step = m_history.redo())
        replay(*step, false);
}

void Document::replay(const std::vector<ValueChange> &step, bool undone)
{
    const bool wasModified = isModified();
    // Backwards when undone, so that a value changed twice in the step ends as it was before it.
    const auto put = [this, undone](const ValueChange &c) { store(c.slot, c.column, undone ? c.before : c.after); };
    if (undone)
        std::for_each(step.rbegin(), step.rend(), put);
    else
        std::for_each(step.begin(), step.end(), put);
    QList<int> changedSlots;
    for (const ValueChange &c : step) {
        emit valueChanged(c.slot, c.column);
        if (!changedSlots.contains(c.slot))
            changedSlots.append(c.slot);
    }
    if (isModified() != wasModified)
        emit modifiedChanged(isModified());
    emit historyChanged();
    emit stepReplayed(changedSlots);
}

bool Document::store(int slot, int column, double value)
{
    if (!gameOf(game()).hasColumn(Col(column)))
        return false;
    const double old = m_table.value(slot, column);
    m_table.setValue(slot, column, value);
    if (slot >= 1 && size_t(slot) <= m_facts.entries.size()) {
        EntryFacts &entry = m_facts.entries[size_t(slot - 1)];
        entry.commaTokens &= ~(std::uint64_t(1) << column);
        entry.exponentTokens &= ~(std::uint64_t(1) << column);
    }
    if (slot != 0)
        rememberFileValue(slot, column, old, value);
    return true;
}

void Document::rememberFileValue(int slot, int column, double old, double value)
{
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

bool Document::mayWriteGameErrors(Dialogs &dialogs) const
{
    const std::vector<Finding> errors = saveErrors(m_table);
    if (errors.empty())
        return true;
    const QString first = findingPlace(m_table, errors.front()) + QStringLiteral(": ") + findingText(errors.front(), gameOf(m_table.game()));
    return dialogs.ask({texts::gameErrorSaveQuestion(first, int(errors.size()) - 1), texts::partialSaveQuestionTitle(),
                        Dialogs::Buttons::YesNo, Dialogs::Icon::Information, Dialogs::Answer::No})
        == Dialogs::Answer::Yes;
}

bool Document::save(Dialogs &dialogs, StatusSink &status)
{
    if (!Speichern_Befehl(m_table, m_path, dialogs, status))
        return false;
    wasSaved();
    return true;
}

bool Document::saveAs(Dialogs &dialogs, StatusSink &status)
{
    if (!writeTable(m_table, m_path, dialogs, status))
        return false;
    wasSaved();
    return true;
}

bool Document::wrote(const QString &path) const
{
    return std::any_of(m_written.begin(), m_written.end(), [&path](const KnownFile &f) { return f.is(path); });
}

void Document::wasSaved()
{
    // Once by each name: saving again does not make the list grow.
    if (!wrote(m_path))
        m_written.push_back({m_path, fileIdentity(m_path)});
    m_tablePath = m_path;
    m_facts = {};
    forgetChanges();
    emit saved();
}

void Document::forgetChanges()
{
    const bool wasModified = isModified();
    m_fileValues.clear();
    m_changedColumns.clear();
    if (wasModified)
        emit modifiedChanged(false);
}

bool mayDropLinesAfterEnd(const FileFacts &facts, const QString &target, Dialogs &dialogs)
{
    if (facts.linesAfterEnd.empty() || facts.path.isEmpty() || !QFileInfo::exists(target)
        || !sameFile(facts.path, target))
        return true;
    const Dialogs::Question question{texts::linesAfterEndQuestion(facts.linesAfterEnd.front(),
                                                                  int(facts.linesAfterEnd.size())),
                                     texts::partialSaveQuestionTitle(), Dialogs::Buttons::YesNo,
                                     Dialogs::Icon::Information, Dialogs::Answer::No};
    return dialogs.ask(question) == Dialogs::Answer::Yes;
}

} // namespace morvella
