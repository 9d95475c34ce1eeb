#pragma once

#include "gamecheck.h"

#include <QObject>

#include <cstddef>
#include <vector>

namespace morvella {

// The game check's findings of the document's file and table, kept so that
// the views read them instead of checking again: the file's own and each
// entry's. The document has the whole file checked when it loads or saves
// and, since an edit changes one entry's values and nothing of the file, only
// the edited entry after each edit; it does so before it tells of the load,
// the save or the edit, so that every view reads the findings of what it is
// told. The model tells what changed.
//
// Of each entry it keeps what the views ask of every entry at once: its
// highest level and what the findings window lists. The rest of an entry's
// findings is checked again when asked for, which takes far less than a
// frame: a long file of odd values holds many times its table in findings.
class FindingsModel : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // About the file and the table as a whole.
    const std::vector<Finding> &fileFindings() const { return m_file; }
    // Entry `slot`'s; none for slot 0 or a slot past the table.
    std::vector<Finding> entryFindings(int slot) const;
    // The highest level of entry `slot`'s marked findings, or kNoFinding.
    int worstLevel(int slot) const;
    // What the findings window lists: the raw file's findings, then the notes (see listedFindings).
    std::vector<Finding> listed() const;

    // The whole check of `table`, with the `facts` its document has of the
    // file. The model reads both again until the next checkAll, so they are
    // the document's own, which live as long as the model.
    void checkAll(const ParticleTable &table, const FileFacts *facts);
    // Entry `slot` checked again after an edit of its values; `before` is
    // what entryFindings gave before the edit.
    void checkEntry(int slot, const std::vector<Finding> &before);

signals:
    // Every finding checked anew: a load or a save.
    void findingsChanged();
    // Entry `slot`'s findings are other than before its edit.
    void entryFindingsChanged(int slot);

private:
    const ParticleTable *m_table = nullptr;
    const FileFacts *m_facts = nullptr;
    std::vector<Finding> m_file;
    // Indexed by slot - 1.
    std::vector<signed char> m_worst;
    // The entries' listed findings back to back in slot order; slot s has
    // [m_listedStarts[s - 1], m_listedStarts[s]).
    std::vector<Finding> m_listed;
    std::vector<std::size_t> m_listedStarts;
};

} // namespace morvella
