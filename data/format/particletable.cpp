/*
 * Keeps rows, name ends and one shared name buffer in step for slot 0 and the entries after it,
 * where reset and truncate merely lower the count and leave stale slots for the next append to cut
 * off.
 */
#include "particletable.h"

#include <algorithm>

namespace morvella {

ParticleTable::ParticleTable()
{
    initialise();
}

void ParticleTable::initialise()
{
    m_entryCount = 0;
    m_game = GameId::ViceCity;
    m_values.assign(1, Row{});
    m_names.clear();
    m_nameEnds.assign(1, 0);
}

void ParticleTable::reset()
{
    m_entryCount = 0;
    m_game = GameId::ViceCity;
}

void ParticleTable::truncate(int entries)
{
    m_entryCount = std::clamp(entries, 0, m_entryCount);
}

void ParticleTable::Neuer_Eintrag(QByteArrayView name, const Row &values)
{
    // Slots beyond the count are what a reset left over: the new entry replaces them.
    const size_t slot = size_t(m_entryCount) + 1;
    // With 2 entries this keeps slots 0 to 2, and the new one becomes slot 3.
    m_values.resize(slot);
    m_nameEnds.resize(slot);
    // Needs the resized m_nameEnds, whose last element is now where the last kept name ends.
    m_names.truncate(m_nameEnds.back());

    m_values.push_back(values);
    m_names.append(name.data(), name.size());
    m_nameEnds.push_back(m_names.size());
    ++m_entryCount;
}

void ParticleTable::reserve(int entries)
{
    const size_t room = size_t(m_entryCount) + 1 + size_t(std::max(entries, 0));
    m_values.reserve(room);
    m_nameEnds.reserve(room);
}

QByteArrayView ParticleTable::name(int slot) const
{
    const qsizetype begin = slot == 0 ? 0 : m_nameEnds[size_t(slot) - 1];
    const qsizetype end = m_nameEnds[size_t(slot)];
    return QByteArrayView(m_names.constData() + begin, end - begin);
}

} // namespace morvella
