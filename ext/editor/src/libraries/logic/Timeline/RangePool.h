#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

namespace Composition {
class Object;
class Range;
} // namespace Composition

namespace Timeline {

// Reusable generated ranges, kept apart per composition: a range is only ever handed out again to the
// composition it was made for, so its `parent` stays true and flushing by composition finds it.
class RangePool
{
public:
    RangePool();
    ~RangePool();

    // A free range of the composition, or null when it has none.
    Composition::Range* takeFree(Composition::Object const* composition);
    // Enters a new range as used by the composition; the pool owns it from then on.
    Composition::Range* addUsed(std::unique_ptr<Composition::Range> range, Composition::Object const* composition);
    // Moves a used range back to the free ones; false for a range that is not in use.
    bool release(Composition::Range const* range);

    bool isUsed(Composition::Range const* range) const;
    bool isFree(Composition::Range const* range) const;
    std::size_t freeCount() const;
    std::size_t usedCount() const;
    bool hasUsed(Composition::Object const* composition) const;
    // The used ranges of one composition, in no fixed order.
    std::vector<Composition::Range const*> usedOf(Composition::Object const* composition) const;
    std::vector<Composition::Range const*> allUsed() const;
    // Takes every range out of the pool, for its owner to withdraw and delete.
    std::vector<std::unique_ptr<Composition::Range>> drain();
    // The same for the ranges of one composition; used ranges must have been released first.
    std::vector<std::unique_ptr<Composition::Range>> drain(Composition::Object const* composition);

private:
    struct Sets
    {
        std::unordered_set<Composition::Range*> free;
        std::unordered_set<Composition::Range*> used;
    };

    std::map<Composition::Object const*, Sets> m_sets;
    std::map<Composition::Range const*, std::unique_ptr<Composition::Range>> m_ranges;
    std::map<Composition::Range const*, Composition::Object const*> m_owners;
};

} // namespace Timeline
