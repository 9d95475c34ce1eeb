#pragma once

#include "dialogs.h"
#include "fileaccess.h"
#include "particlefile.h"
#include "particletable.h"
#include "status.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace morvella {

// The particle file being edited: its path, the table and the reader's row
// buffer, what the file held for each value changed since the last load or
// save, and whether the table holds every entry of the file it came from.
// The reader, the writer and the save protocol do the work; the document
// keeps what they leave behind, so that no edit and no entry of a file is
// lost unasked.
class Document
{
public:
    // How much of a file the table holds.
    enum class Held {
        // The last load read its file to the end.
        Everything,
        // No file was read: nothing loaded yet, or the last load failed before
        // its first line. The table is empty, so a save over any existing file
        // would leave none of its entries.
        Nothing,
        // The last load stopped at a line: only the entries before it are here.
        Part,
    };

    const QString &path() const { return m_path; }
    // Where reading and saving go next; the table and what it holds stay.
    void setPath(const QString &path) { m_path = path; }

    const ParticleTable &table() const { return m_table; }
    // The game of the file last loaded, in whose layout every save writes:
    // "Speichern unter" too, since nothing converts one game's file to the other's.
    GameId game() const { return m_table.game(); }

    // "Go" and "Öffnen": the table anew from the file at path(), and no value
    // counts as changed any more. The result says where the reader stopped;
    // `facts`, if given, gets what the reader saw of the raw file.
    ReadResult load(StatusSink &status, FileFacts *facts = nullptr);

    Held held() const { return m_held; }
    // The line the last load stopped at; 0 unless held() is Part.
    int stoppedAtLine() const { return m_partialLine; }

    // An edit: stores `value` and remembers what the file held there. Slot 0
    // is no entry and never counts as changed. A column that the file's game
    // has no number for stays 0: no save would write it.
    void setValue(int slot, int column, double value);
    // What the file held where the value has changed since; nothing where it has not.
    std::optional<double> fileValue(int slot, int column) const;
    bool entryChanged(int slot) const { return m_changedColumns.contains(slot); }
    int changedEntryCount() const { return int(m_changedColumns.size()); }
    bool isModified() const { return !m_fileValues.empty(); }

    // Before a load that would drop the edits: true when there are none, or
    // the user lets them go. The default answer keeps them.
    bool mayDiscardChanges(Dialogs &dialogs) const;

    // Before "Speichern", also at the end: false, with the reason in the
    // caption, where the file at path() cannot be written at all. Else asks,
    // default No, before a save over an existing file that would lose what the
    // table does not hold: one whose load stopped part-way; any file while no
    // file was read; and one the table was not read from and this document
    // has not written, which holds another file's entries. A name that is no
    // file yet is never asked about. Files count as one by their identity, so
    // no other spelling of a name, nor a link, passes by. True when the save
    // may go on.
    bool maySave(Dialogs &dialogs, StatusSink &status) const;
    // Before "Speichern unter" to path(): the same, but the file dialog has
    // asked already before replacing another file, so that is not asked again.
    bool maySaveAs(Dialogs &dialogs, StatusSink &status) const;
    // "Speichern", also at the end, once maySave() said yes: saves with the
    // backup question. True when the file was written; the changes then count
    // as saved.
    bool save(Dialogs &dialogs, StatusSink &status);
    // "Speichern unter", once maySaveAs() said yes: the same, without the backup question.
    bool saveAs(Dialogs &dialogs, StatusSink &status);

    // The file the table was last read from or saved to, as it was named
    // then: where the path box goes back to when the user keeps the edits
    // instead of loading another file.
    const QString &tablePath() const { return m_tablePath; }

private:
    // A file by the name it was used under and the identity it had then.
    struct KnownFile
    {
        QString path;
        std::optional<FileIdentity> identity;
        bool is(const QString &other) const;
    };

    bool mayReplace(Dialogs &dialogs, StatusSink &status, bool replacingAsked) const;
    // Whether a save since the last load wrote the file at `path`.
    bool wrote(const QString &path) const;
    // After a save: path() holds the table now.
    void saved();
    void forgetChanges();

    static std::uint64_t key(int slot, int column) { return std::uint64_t(slot) * kColumnCount + std::uint64_t(column); }

    QString m_path;
    ParticleTable m_table;
    Row m_rowBuffer{};
    Held m_held = Held::Nothing;
    // The file of the last load that read anything.
    std::optional<KnownFile> m_source;
    int m_partialLine = 0;
    // The files saved since that load: they hold the table's entries.
    std::vector<KnownFile> m_written;
    QString m_tablePath;
    // Only the values that differ from the file, so that a read costs no more memory than the table.
    std::unordered_map<std::uint64_t, double> m_fileValues;
    // How many values of each slot differ.
    std::unordered_map<int, int> m_changedColumns;
};

} // namespace morvella
