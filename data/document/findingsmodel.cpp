/*
 * Runs the game check and keeps each slot's worst level and listed findings. checkAll has to come
 * first: it stores the table and facts and sizes the per-slot arrays, whose length then serves as
 * the range check for slots. checkEntry replaces one slot's share of them and signals only a real
 * difference.
 */
#include "findingsmodel.h"

#include "findinggroups.h"

#include <algorithm>
#include <iterator>

namespace morvella {

namespace {

// Unmarked findings are listed, and marked ones only where their rule is flagged fromFile.
bool isListed(const Finding &f)
{
    return !isMarked(f) || ruleInfo(f.rule).fromFile;
}

int worstOf(const std::vector<Finding> &found)
{
    int worst = kNoFinding;
    for (const Finding &f : found)
        if (isMarked(f))
            worst = std::max(worst, levelOf(f));
    return worst;
}

} // namespace

std::vector<Finding> FindingsModel::entryFindings(int slot) const
{
    std::vector<Finding> found;
    // The bound is the entry count at the last checkAll, so before the first one every slot gives
    // an empty result.
    if (m_table && slot >= 1 && size_t(slot) <= m_worst.size())
        morvella::checkEntry(*m_table, slot, m_facts, found);
    return found;
}

int FindingsModel::worstLevel(int slot) const
{
    return slot >= 1 && size_t(slot) <= m_worst.size() ? m_worst[size_t(slot - 1)] : kNoFinding;
}

std::vector<Finding> FindingsModel::listed() const
{
    // In the order of checkTable: the file's findings, then each entry's.
    std::vector<Finding> all = m_file;
    all.insert(all.end(), m_listed.begin(), m_listed.end());
    return listedFindings(all);
}

void FindingsModel::checkAll(const ParticleTable &table, const FileFacts *facts)
{
    m_table = &table;
    m_facts = facts;
    m_file.clear();
    morvella::checkFile(table, facts, m_file);
    m_worst.assign(size_t(table.entryCount()), static_cast<signed char>(kNoFinding));
    m_listed.clear();
    // One start more than there are entries, so the last slot has an end too. Slots listing 2, 0
    // and 3 findings give 0, 2, 2, 5.
    m_listedStarts.assign(size_t(table.entryCount()) + 1, 0);
    std::vector<Finding> found;
    for (int slot = 1; slot <= table.entryCount(); ++slot) {
        found.clear();
        // The qualifier is needed: the member checkEntry hides the free function of that name.
        morvella::checkEntry(table, slot, facts, found);
        m_worst[size_t(slot - 1)] = static_cast<signed char>(worstOf(found));
        std::copy_if(found.begin(), found.end(), std::back_inserter(m_listed), isListed);
        m_listedStarts[size_t(slot)] = m_listed.size();
    }
    emit findingsChanged();
}

void FindingsModel::checkEntry(int slot, const std::vector<Finding> &before)
{
    if (slot < 1 || size_t(slot) > m_worst.size())
        return;
    const std::vector<Finding> found = entryFindings(slot);
    if (found == before)
        return;
    m_worst[size_t(slot - 1)] = static_cast<signed char>(worstOf(found));
    std::vector<Finding> listed;
    std::copy_if(found.begin(), found.end(), std::back_inserter(listed), isListed);
    const auto begin = m_listed.begin() + std::ptrdiff_t(m_listedStarts[size_t(slot - 1)]);
    const auto end = m_listed.begin() + std::ptrdiff_t(m_listedStarts[size_t(slot)]);
    // Signed, as the share may shrink, and taken before the erase invalidates both iterators. If
    // slot 2 gains one finding, the starts 0, 2, 2, 5 become 0, 2, 3, 6.
    const std::ptrdiff_t grown = std::ptrdiff_t(listed.size()) - (end - begin);
    m_listed.insert(m_listed.erase(begin, end), listed.begin(), listed.end());
    for (size_t later = size_t(slot); later < m_listedStarts.size(); ++later)
        m_listedStarts[later] = size_t(std::ptrdiff_t(m_listedStarts[later]) + grown);
    // Emitted last, so that receivers find levels and starts already in step.
    emit entryFindingsChanged(slot);
}

} // namespace morvella
