#include "Timeline/RangePool.h"

#include "Composition/Range.h"

namespace Timeline {

RangePool::RangePool() = default;

RangePool::~RangePool() = default;

Composition::Range* RangePool::takeFree(Composition::Object const* composition)
{
    auto const sets = m_sets.find(composition);
    if (sets == m_sets.end() || sets->second.free.empty())
        return nullptr;
    Composition::Range* const range = *sets->second.free.begin();
    sets->second.free.erase(sets->second.free.begin());
    sets->second.used.insert(range);
    return range;
}

Composition::Range* RangePool::addUsed(
    std::unique_ptr<Composition::Range> range, Composition::Object const* composition)
{
    Composition::Range* const raw = range.get();
    m_ranges[raw] = std::move(range);
    m_owners[raw] = composition;
    m_sets[composition].used.insert(raw);
    return raw;
}

bool RangePool::release(Composition::Range const* range)
{
    auto const owner = m_owners.find(range);
    if (owner == m_owners.end())
        return false;
    Sets& sets = m_sets[owner->second];
    auto* const raw = const_cast<Composition::Range*>(range);
    if (!sets.used.erase(raw))
        return false;
    sets.free.insert(raw);
    return true;
}

bool RangePool::isUsed(Composition::Range const* range) const
{
    auto const owner = m_owners.find(range);
    if (owner == m_owners.end())
        return false;
    auto const sets = m_sets.find(owner->second);
    return sets != m_sets.end() && sets->second.used.count(const_cast<Composition::Range*>(range));
}

bool RangePool::isFree(Composition::Range const* range) const
{
    auto const owner = m_owners.find(range);
    if (owner == m_owners.end())
        return false;
    auto const sets = m_sets.find(owner->second);
    return sets != m_sets.end() && sets->second.free.count(const_cast<Composition::Range*>(range));
}

std::size_t RangePool::freeCount() const
{
    std::size_t count = 0;
    for (auto const& entry : m_sets)
        count += entry.second.free.size();
    return count;
}

std::size_t RangePool::usedCount() const
{
    std::size_t count = 0;
    for (auto const& entry : m_sets)
        count += entry.second.used.size();
    return count;
}

bool RangePool::hasUsed(Composition::Object const* composition) const
{
    auto const sets = m_sets.find(composition);
    return sets != m_sets.end() && !sets->second.used.empty();
}

std::vector<Composition::Range const*> RangePool::usedOf(Composition::Object const* composition) const
{
    std::vector<Composition::Range const*> result;
    auto const sets = m_sets.find(composition);
    if (sets != m_sets.end())
        result.assign(sets->second.used.begin(), sets->second.used.end());
    return result;
}

std::vector<Composition::Range const*> RangePool::allUsed() const
{
    std::vector<Composition::Range const*> result;
    for (auto const& entry : m_sets)
        result.insert(result.end(), entry.second.used.begin(), entry.second.used.end());
    return result;
}

std::vector<std::unique_ptr<Composition::Range>> RangePool::drain()
{
    std::vector<std::unique_ptr<Composition::Range>> result;
    for (auto& entry : m_ranges)
        result.push_back(std::move(entry.second));
    m_ranges.clear();
    m_owners.clear();
    m_sets.clear();
    return result;
}

std::vector<std::unique_ptr<Composition::Range>> RangePool::drain(Composition::Object const* composition)
{
    std::vector<std::unique_ptr<Composition::Range>> result;
    auto const sets = m_sets.find(composition);
    if (sets == m_sets.end())
        return result;
    std::vector<Composition::Range*> members(sets->second.free.begin(), sets->second.free.end());
    members.insert(members.end(), sets->second.used.begin(), sets->second.used.end());
    m_sets.erase(sets);
    for (Composition::Range* range : members) {
        auto const owned = m_ranges.find(range);
        if (owned != m_ranges.end()) {
            result.push_back(std::move(owned->second));
            m_ranges.erase(owned);
        }
        m_owners.erase(range);
    }
    return result;
}

} // namespace Timeline
