#pragma once

#include "gamecheck.h"

#include <QObject>

#include <vector>

namespace morvella {

// The game check's findings of the document's file and table, kept so that
// the views read them instead of checking again: the file's own and each
// entry's. The document has the whole file checked when it loads or saves
// and, since an edit changes one entry's values and nothing of the file, only
// the edited entry after each edit; it does so before it tells of the load,
// the save or the edit, so that every view reads the findings of what it is
// told. The model tells what changed.
class FindingsModel : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // About the file and the table as a whole.
    const std::vector<Finding> &fileFindings() const { return m_file; }
    // Entry `slot`'s; none for slot 0 or a slot past the table.
    const std::vector<Finding> &entryFindings(int slot) const;
    // The highest level of entry `slot`'s marked findings, or kNoFinding.
    int worstLevel(int slot) const;
    // What the findings window lists: the raw file's findings, then the notes (see listedFindings).
    std::vector<Finding> listed() const;

    // The whole check of `table`, with the `facts` its document has of the file.
    void checkAll(const ParticleTable &table, const FileFacts *facts);
    // Entry `slot` checked again after an edit of its values.
    void checkEntry(const ParticleTable &table, const FileFacts *facts, int slot);

signals:
    // Every finding checked anew: a load or a save.
    void findingsChanged();
    // Entry `slot`'s findings are other than before its edit.
    void entryFindingsChanged(int slot);

private:
    std::vector<Finding> m_file;
    // Indexed by slot - 1.
    std::vector<std::vector<Finding>> m_entries;
};

} // namespace morvella
