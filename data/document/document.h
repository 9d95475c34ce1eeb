#pragma once

#include "dialogs.h"
#include "edithistory.h"
#include "fileaccess.h"
#include "findingsmodel.h"
#include "particlefile.h"
#include "particletable.h"
#include "status.h"

#include <QFileSystemWatcher>
#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace morvella {

// One value of an edit: column `column` of the entry in `slot` becomes `value`.
struct ValueEdit
{
    int slot;
    int column;
    double value;
};

// The particle file being edited: its path, the table and the reader's row
// buffer, what the reader saw of the raw file, what the file held for each
// value changed since the last load or save, and whether the table holds
// every entry of the file it came from. The reader, the writer and the save
// protocol do the work; the document keeps what they leave behind, so that no
// edit and no entry of a file is lost unasked, and tells its views what
// changed. It also watches the file of the table, so that a change by another
// program shows while the editor runs.
class Document : public QObject
{
    Q_OBJECT

public:
    explicit Document(QObject *parent = nullptr);

    const QString &path() const { return m_path; }
    // Where reading and saving go next; the table and what it holds stay.
    void setPath(const QString &path) { m_path = path; }

    const ParticleTable &table() const { return m_table; }
    // The game of the file last loaded, in whose layout every save writes:
    // "Speichern unter" too, since nothing converts one game's file to the other's.
    GameId game() const { return m_table.game(); }

    // "Go" and "Öffnen": the table anew from the file at path(), and no value
    // counts as changed any more. The result says where the reader stopped.
    ReadResult load(StatusSink &status);

    // What the last load saw of the raw file, for the game check, which
    // speaks of the table as a save writes it where there are none: nullptr
    // once a save wrote the game's layout.
    const FileFacts *readFacts() const;

    // An edit: stores `value` and remembers what the file held there. Slot 0
    // is no entry and never counts as changed. A value other than the file's
    // replaces the file's token, so its comma or E is gone until the value is
    // the file's again (undone or typed back). A column that the file's game
    // has no number for stays 0: no save would write it.
    // Each edit is one step of the undo history.
    void setValue(int slot, int column, double value);
    // The same for a key typed into a field: the keys typed one after the
    // other into the same value are one step, as in a text editor.
    void typeValue(int slot, int column, double value);
    // One edit of several values of entry `slot` (a colour's three), each
    // stored as setValue() stores it; valueChanged() follows for each column
    // once all are stored, so that no view sees half of the edit.
    void setValues(int slot, const std::vector<std::pair<int, double>> &values);
    // One edit of values of several entries, as a paste of several lines makes it.
    void setEntryValues(const std::vector<ValueEdit> &edits);

    // The undo history of the edits since the last load; a save keeps it.
    // Each step undone or redone tells its values as an edit does, and then
    // which entries it changed.
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    void undo();
    void redo();
    // What the file held where the value has changed since; nothing where it has not.
    std::optional<double> fileValue(int slot, int column) const;
    bool entryChanged(int slot) const { return m_changedColumns.contains(slot); }
    int changedEntryCount() const { return int(m_changedColumns.size()); }
    bool isModified() const { return !m_fileValues.empty(); }

    // Before a load that would drop the edits: true when there are none, or
    // the user lets them go. The default answer keeps them.
    bool mayDiscardChanges(Dialogs &dialogs) const;

    // Where a save goes.
    enum class SaveTo {
        // "Speichern", also at the end: path(), with the backup question.
        Path,
        // "Speichern unter": path() as the save dialog chose it, which has
        // asked already before replacing another file; no backup question.
        ChosenName,
    };
    // The save, with its questions in this order, each asked only where its
    // answer changes something, each but the backup's defaulting to No, and
    // none after one answered No:
    // - none where the file at path() cannot be written at all: false, with
    //   the reason in the caption;
    // - the file: another program changed it since this document read or
    //   wrote it; it would lose what the table does not hold: after a load
    //   that stopped part-way, after no file was read at all, and where the
    //   table was neither read from it nor written to it by this document, so
    //   that it holds another file's entries (not asked for a ChosenName);
    //   files count as one by their identity, so no other spelling of a name,
    //   nor a link, passes by; a name that is no file yet is asked about only
    //   where the table has no entries, as is any save of no entries that no
    //   question has named yet;
    // - the errors the game would read in the saved file;
    // - the lines after the end marker, which a save does not write;
    // - for Path, the backup (backUpAndWrite).
    // Then writes the table (writeOrRescue). True when the file was written;
    // the changes then count as saved.
    bool save(SaveTo to, Dialogs &dialogs, StatusSink &status);

    // The file the table was last read from or saved to, as it was named
    // then: where the path box goes back to when the user keeps the edits
    // instead of loading another file.
    const QString &tablePath() const { return m_tablePath; }

    // Whether another program has changed, replaced or removed the file of
    // tablePath() since this document read or wrote it.
    bool changedElsewhere() const { return m_changedElsewhere; }
    // Compares that file with what this document left there, for
    // changedElsewhere(), and tells where that changed. The system's watcher
    // calls it where it sees a change, but not every system sees every one
    // (a file written in place at its old size and time passes Windows' by),
    // so a view asks too when the user may have been in another program.
    void checkTableFile();

    // The game check's findings of the table and the file it was read from,
    // up to date whenever the document tells of a load, a save or an edit.
    const FindingsModel &findings() const { return m_findings; }

signals:
    // A load ended, whether it read anything or not.
    void loaded();
    // The table was written; no value counts as changed, and the raw file's facts are gone.
    void saved();
    // An edit of one value, also one that leaves it as it was.
    void valueChanged(int slot, int column);
    void modifiedChanged(bool modified);
    void changedElsewhereChanged(bool changed);
    // What canUndo() or canRedo() say may have changed.
    void historyChanged();
    // A step was undone or redone; `entries` are the slots it changed, in its order.
    void stepReplayed(const QList<int> &entries);

private:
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

    // A file by the name it was used under, and what it was when this
    // document last read or wrote it.
    struct KnownFile
    {
        QString path;
        FileStamp stamp;
        bool is(const QString &other) const;
    };

    // The file's questions of save(): true when the save may go on.
    bool mayReplace(Dialogs &dialogs, StatusSink &status, bool replacingAsked) const;
    // Stores the edits as one step of the history, then tells each value.
    void edit(const std::vector<ValueEdit> &edits, EditHistory::Merge merge);
    // Puts a step's values back (`undone`) or again, and tells them.
    void replay(const std::vector<ValueChange> &step, bool undone);
    // The game errors' question of save().
    bool mayWriteGameErrors(Dialogs &dialogs) const;
    // The findings of each of `entries` before an edit, for checkEntries.
    std::vector<std::vector<Finding>> findingsOf(const QList<int> &entries) const;
    // The findings of each of `entries` anew, before the views are told of their edit.
    void checkEntries(const QList<int> &entries, const std::vector<std::vector<Finding>> &before);
    // Stores one value of an edit; false where the file's game has no such column.
    bool store(int slot, int column, double value);
    // Whether a save since the last load wrote the file at `path`.
    bool wrote(const QString &path) const;
    // What this document last knew of the file at `path`: its last save
    // there, else its load; nullptr for a file it has neither read nor written.
    const KnownFile *known(const QString &path) const;
    bool changedSinceKnown(const QString &path) const;
    // Watches the file of tablePath() from now on, instead of any other.
    void watchTableFile();
    void rememberFileValue(int slot, int column, double old, double value);
    // After a save: path() holds the table now, in the layout the game
    // reads; what the reader saw of the raw file is gone, and no value
    // counts as changed.
    void wasSaved();
    void forgetChanges();

    static std::uint64_t key(int slot, int column) { return std::uint64_t(slot) * kColumnCount + std::uint64_t(column); }

    QString m_path;
    ParticleTable m_table;
    Row m_rowBuffer{};
    FileFacts m_facts;
    // The facts as the load read them of the entries whose comma or E tokens
    // an edit replaced: those tokens stand again where a value is the file's again.
    std::unordered_map<int, EntryFacts> m_fileTokens;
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
    FindingsModel m_findings;
    QFileSystemWatcher m_watcher;
    bool m_changedElsewhere = false;
    EditHistory m_history;
};

// Before a save to `target`: where that is the file `facts` were read from
// and lines stand after its end marker, which a save does not write, asks
// first, default No. True when the save may go on.
bool mayDropLinesAfterEnd(const FileFacts &facts, const QString &target, Dialogs &dialogs);

} // namespace morvella
