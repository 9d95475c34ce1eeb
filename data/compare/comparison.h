#pragma once

#include "document.h"
#include "otherfile.h"
#include "status.h"
#include "tablecompare.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace morvella {

// The document's table against another file of its game, by what the game
// reads: which entries they share by name, which of their values the game
// takes otherwise, and which entries stand in one file only. It follows every
// edit of the document, comparing anew only the entry edited, so that the
// views watching it (the fields, the name list, the differences window) show
// the comparison as it stands. The other file is only read.
class Comparison : public QObject
{
    Q_OBJECT

public:
    explicit Comparison(const Document &document, QObject *parent = nullptr);

    // Compares with the file at `path`; false, with the reason in the
    // status, where it cannot be read or is another game's. A file read up
    // to a line it cannot read is compared as far as it was read, and the
    // status says so.
    bool compareWith(const QString &path, StatusSink &status);
    // Compares with `file`, read already. With `only`, by slot (bit k for
    // column k), only the values it names count: the conflicts of a merge.
    void compareWith(OtherFile file, std::vector<uint64_t> only = {});
    // "Vergleich beenden".
    void stop();

    bool isActive() const { return m_other.has_value(); }
    // The file compared with; nullptr while none is.
    const OtherFile *other() const { return m_other ? &*m_other : nullptr; }
    // Whether only a merge's conflicts count.
    bool onlyConflicts() const { return !m_only.empty(); }

    // Bit k: the game reads column k of the entry in `slot` otherwise than the other file's.
    uint64_t differingColumns(int slot) const;
    bool differs(int slot, int column) const
    {
        return column >= 0 && column < kColumnCount && ((differingColumns(slot) >> column) & 1);
    }
    // The slot of the other file's entry of that name; 0 for none, or while nothing is compared.
    int otherSlot(int slot) const;
    // An entry of the document's that the other file has not.
    bool onlyHere(int slot) const;
    // The other file's entries that the document has not, by their slot there.
    const std::vector<int> &onlyThere() const { return m_d.onlyThere; }
    int onlyHereCount() const { return m_d.onlyHere; }
    // What the game takes from the other file's value where the entry is in both.
    std::optional<double> otherValue(int slot, int column) const;

    int differenceCount() const { return m_d.values; }
    int differingEntryCount() const { return m_d.entries; }
    // The entries with differing values, in slot order.
    std::vector<int> differingEntries() const;

    // The edits that take the other file's values: of one value, of one
    // entry, of all; none where nothing differs.
    std::vector<ValueEdit> taking(int slot, int column) const;
    std::vector<ValueEdit> takingEntry(int slot) const;
    std::vector<ValueEdit> takingAll() const;

    // "Morvella V1.1   Vergleich mit particle.cfg.orig: 3 Unterschiede in 2 Einträgen".
    QString caption() const;

signals:
    // Everything may have changed: a comparison began or ended, or the document was loaded or saved.
    void reset();
    // The entry in `slot` was compared anew after an edit.
    void entryChanged(int slot);

private:
    void compareAll();
    void compareEntry(int slot);
    void documentLoaded();
    uint64_t counted(int slot) const;

    const Document &m_document;
    std::optional<OtherFile> m_other;
    std::vector<uint64_t> m_only;
    TableDifferences m_d;
};

} // namespace morvella
