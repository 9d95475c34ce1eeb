#include "findingsmodel.h"

#include "findinggroups.h"

#include <algorithm>

namespace morvella {

const std::vector<Finding> &FindingsModel::entryFindings(int slot) const
{
    static const std::vector<Finding> none;
    return slot >= 1 && size_t(slot) <= m_entries.size() ? m_entries[size_t(slot - 1)] : none;
}

int FindingsModel::worstLevel(int slot) const
{
    int worst = kNoFinding;
    for (const Finding &f : entryFindings(slot))
        if (isMarked(f))
            worst = std::max(worst, levelOf(f));
    return worst;
}

std::vector<Finding> FindingsModel::listed() const
{
    // In the order of checkTable: the file's findings, then each entry's.
    std::vector<Finding> all = m_file;
    for (const std::vector<Finding> &entry : m_entries)
        all.insert(all.end(), entry.begin(), entry.end());
    return listedFindings(all);
}

void FindingsModel::checkAll(const ParticleTable &table, const FileFacts *facts)
{
    m_file.clear();
    morvella::checkFile(table, facts, m_file);
    m_entries.assign(size_t(table.entryCount()), {});
    // Each entry's at the size it needs: a long file keeps many.
    std::vector<Finding> found;
    for (int slot = 1; slot <= table.entryCount(); ++slot) {
        found.clear();
        morvella::checkEntry(table, slot, facts, found);
        m_entries[size_t(slot - 1)].assign(found.begin(), found.end());
    }
    emit findingsChanged();
}

void FindingsModel::checkEntry(const ParticleTable &table, const FileFacts *facts, int slot)
{
    if (slot < 1 || size_t(slot) > m_entries.size())
        return;
    std::vector<Finding> found;
    morvella::checkEntry(table, slot, facts, found);
    std::vector<Finding> &kept = m_entries[size_t(slot - 1)];
    if (found == kept)
        return;
    kept = std::move(found);
    emit entryFindingsChanged(slot);
}

} // namespace morvella
