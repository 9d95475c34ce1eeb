#include "document.h"

#include "findingwords.h"
#include "gamecheck.h"
#include "particlefileio.h"
#include "saveprotocol.h"
#include "texts.h"

#include <QFileInfo>

#include <algorithm>

namespace morvella {

Document::Document(QObject *parent) : QObject(parent)
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &Document::checkTableFile);
}

bool Document::KnownFile::is(const QString &other) const
{
    if (stamp.identity) {
        if (const std::optional<FileIdentity> otherIdentity = fileIdentity(other); otherIdentity == stamp.identity)
            return true;
    }
    // Or by name: a file that was replaced since, by this editor's save too, is still the one.
    return sameFile(path, other);
}

ReadResult Document::load(StatusSink &status)
{
    m_table.reset();
    m_facts = {};
    std::optional<FileStamp> stamp;
    const ReadResult result = Datei_oeffnen(m_table, m_rowBuffer, m_path, status, &m_facts, &stamp);
    m_held = !result.failed ? Held::Everything : result.failedLine > 0 ? Held::Part : Held::Nothing;
    // A load that stopped at a line has read every byte of its file, and has its stamp.
    m_source = m_held == Held::Nothing ? std::nullopt
                                       : std::optional(KnownFile{m_path, stamp.value_or(FileStamp{})});
    m_partialLine = m_held == Held::Part ? result.failedLine : 0;
    m_fileTokens.clear();
    m_written.clear();
    m_tablePath = m_path;
    forgetChanges();
    m_findings.checkAll(m_table, readFacts());
    watchTableFile();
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
    // Once for each entry of the whole edit, before any view is told of it.
    QList<int> entries;
    for (const ValueEdit &e : edits)
        if (!entries.contains(e.slot))
            entries.append(e.slot);
    const std::vector<std::vector<Finding>> before = findingsOf(entries);
    std::vector<ValueChange> changes;
    for (const ValueEdit &e : edits) {
        const double old = m_table.value(e.slot, e.column);
        // Slot 0 is no entry: nothing there to undo.
        if (store(e.slot, e.column, e.value) && e.slot != 0)
            changes.push_back({e.slot, e.column, old, e.value});
    }
    m_history.record(changes, merge);
    checkEntries(entries, before);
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
    QList<int> changedSlots;
    for (const ValueChange &c : step)
        if (!changedSlots.contains(c.slot))
            changedSlots.append(c.slot);
    const std::vector<std::vector<Finding>> before = findingsOf(changedSlots);
    // Backwards when undone, so that a value changed twice in the step ends as it was before it.
    const auto put = [this, undone](const ValueChange &c) { store(c.slot, c.column, undone ? c.before : c.after); };
    if (undone)
        std::for_each(step.rbegin(), step.rend(), put);
    else
        std::for_each(step.begin(), step.end(), put);
    checkEntries(changedSlots, before);
    for (const ValueChange &c : step)
        emit valueChanged(c.slot, c.column);
    if (isModified() != wasModified)
        emit modifiedChanged(isModified());
    emit historyChanged();
    emit stepReplayed(changedSlots);
}

std::vector<std::vector<Finding>> Document::findingsOf(const QList<int> &entries) const
{
    std::vector<std::vector<Finding>> found;
    found.reserve(size_t(entries.size()));
    for (const int slot : entries)
        found.push_back(m_findings.entryFindings(slot));
    return found;
}

void Document::checkEntries(const QList<int> &entries, const std::vector<std::vector<Finding>> &before)
{
    for (qsizetype k = 0; k < entries.size(); ++k)
        m_findings.checkEntry(entries[k], before[size_t(k)]);
}

bool Document::store(int slot, int column, double value)
{
    if (!gameOf(game()).hasColumn(Col(column)))
        return false;
    const double old = m_table.value(slot, column);
    m_table.setValue(slot, column, value);
    if (slot != 0)
        rememberFileValue(slot, column, old, value);
    if (slot >= 1 && size_t(slot) <= m_facts.entries.size()) {
        // A value the file holds again, undone or typed back, is the file's
        // token again, with the comma or E that the game reads otherwise.
        EntryFacts &entry = m_facts.entries[size_t(slot - 1)];
        const std::uint64_t bit = std::uint64_t(1) << column;
        if (m_fileValues.contains(key(slot, column))) {
            // Before the first token of the entry goes, what the load read of them all.
            if ((entry.commaTokens | entry.exponentTokens) & bit)
                m_fileTokens.try_emplace(slot, entry);
            entry.commaTokens &= ~bit;
            entry.exponentTokens &= ~bit;
        } else if (const auto read = m_fileTokens.find(slot); read != m_fileTokens.end()) {
            entry.commaTokens |= read->second.commaTokens & bit;
            entry.exponentTokens |= read->second.exponentTokens & bit;
        }
    }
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

bool Document::mayReplace(Dialogs &dialogs, StatusSink &status, bool replacingAsked) const
{
    // A question whose answer changes nothing is not asked.
    if (const FileError blocked = writeBlocked(m_path); blocked != FileError::None) {
        status.setStatus(texts::saveFailureCaption(blocked));
        return false;
    }
    const auto ask = [&dialogs](const QString &text) {
        return dialogs.ask({text, texts::partialSaveQuestionTitle(), Dialogs::Buttons::YesNo,
                            Dialogs::Icon::Information, Dialogs::Answer::No})
               == Dialogs::Answer::Yes;
    };
    // A file with no entries gives the game no particles at all.
    const auto entriesOrAsked = [this, &ask] {
        return m_table.entryCount() > 0 || ask(texts::emptySaveQuestion());
    };
    // A name that is no file yet loses nothing.
    if (!fileIdentity(m_path) && !QFileInfo::exists(m_path))
        return entriesOrAsked();
    if (changedSinceKnown(m_path) && !ask(texts::changedFileQuestion()))
        return false;
    // These questions say already what the table lacks.
    if (m_held == Held::Part && m_source->is(m_path))
        return ask(texts::partialSaveQuestion(m_partialLine));
    if (wrote(m_path))
        return entriesOrAsked();
    if (m_held == Held::Nothing)
        return ask(texts::unreadSaveQuestion());
    if (replacingAsked || m_source->is(m_path))
        return entriesOrAsked();
    return ask(texts::notLoadedSaveQuestion(m_path, m_source->path)) && entriesOrAsked();
}

bool Document::mayWriteGameErrors(Dialogs &dialogs) const
{
    const std::vector<Finding> errors = saveErrors(m_table);
    if (errors.empty())
        return true;
    const QString first = findingLine(m_table, errors.front());
    return dialogs.ask({texts::gameErrorSaveQuestion(first, int(errors.size()) - 1), texts::partialSaveQuestionTitle(),
                        Dialogs::Buttons::YesNo, Dialogs::Icon::Information, Dialogs::Answer::No})
        == Dialogs::Answer::Yes;
}

bool Document::save(SaveTo to, Dialogs &dialogs, StatusSink &status)
{
    const bool chosenName = to == SaveTo::ChosenName;
    if (!mayReplace(dialogs, status, chosenName) || !mayWriteGameErrors(dialogs)
        || !mayDropLinesAfterEnd(m_facts, m_path, dialogs))
        return false;
    const bool written = chosenName ? writeOrRescue(m_table, m_path, dialogs, status)
                                    : backUpAndWrite(m_table, m_path, dialogs, status);
    if (written)
        wasSaved();
    return written;
}

bool Document::wrote(const QString &path) const
{
    return std::any_of(m_written.begin(), m_written.end(), [&path](const KnownFile &f) { return f.is(path); });
}

const Document::KnownFile *Document::known(const QString &path) const
{
    if (const auto found = std::find_if(m_written.begin(), m_written.end(),
                                        [&path](const KnownFile &f) { return f.is(path); });
        found != m_written.end())
        return &*found;
    return m_source && m_source->is(path) ? &*m_source : nullptr;
}

bool Document::changedSinceKnown(const QString &path) const
{
    const KnownFile *file = known(path);
    return file && changedSince(path, file->stamp);
}

void Document::wasSaved()
{
    // What the file holds now is the table as written. Once by each name:
    // saving again does not make the list grow.
    KnownFile written{m_path, fileStamp(fileIdentity(m_path), particleText(m_table))};
    if (const auto found = std::find_if(m_written.begin(), m_written.end(),
                                        [this](const KnownFile &f) { return f.is(m_path); });
        found != m_written.end())
        *found = std::move(written);
    else
        m_written.push_back(std::move(written));
    m_tablePath = m_path;
    m_facts = {};
    m_fileTokens.clear();
    forgetChanges();
    m_findings.checkAll(m_table, readFacts());
    watchTableFile();
    emit saved();
}

void Document::watchTableFile()
{
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    checkTableFile();
}

void Document::checkTableFile()
{
    const KnownFile *file = known(m_tablePath);
    // The system stops watching a file once another is put at its name, or
    // it is gone: the one there now is watched in turn.
    if (const QString name = QFileInfo(m_tablePath).absoluteFilePath();
        file && !m_watcher.files().contains(name) && QFileInfo::exists(name))
        m_watcher.addPath(name);
    const bool changed = file && changedSince(m_tablePath, file->stamp);
    if (changed == m_changedElsewhere)
        return;
    m_changedElsewhere = changed;
    emit changedElsewhereChanged(changed);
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
    // Comments there go too, so they count with the lines the game would have read.
    const Dialogs::Question question{texts::linesAfterEndQuestion(facts.textAfterEnd.front(),
                                                                  int(facts.textAfterEnd.size())),
                                     texts::partialSaveQuestionTitle(), Dialogs::Buttons::YesNo,
                                     Dialogs::Icon::Information, Dialogs::Answer::No};
    return dialogs.ask(question) == Dialogs::Answer::Yes;
}

} // namespace morvella
