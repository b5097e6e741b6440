#pragma once

#include "Animation/ItemTypes.h"
#include "Animation/KeyValue.h"
#include "Animation/ValueTypeInterpolator.h"
#include "Animation/ValueTypeTrait.h"
#include "Envelope/TransformationInterpolator.h"
#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"
#include "Transformation/Object.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <optional>
#include <utility>

namespace Animation {

// A property that changes over a clip: a default value and keys in ascending step order.
template <class Trait, class Interpolator> class Item : public Serialize::ISerializable, public virtual PubSub::Object
{
public:
    using ValueType = typename Trait::ValueType;
    using Key = KeyValue<ValueType>;
    // Positions in keyValues of the keys around a step; either may be absent.
    using IndexInterval = std::pair<std::optional<std::size_t>, std::optional<std::size_t>>;
    using Interval = std::pair<std::optional<Key>, std::optional<Key>>;

    using Creator = Serialize::Creator<Item>;

    Item() = default;
    Item(Item const& other) = default;
    Item(Item&& other) = default;
    Item& operator=(Item const& other)
    {
        keyValues = other.keyValues;
        defaultValue = other.defaultValue;
        return *this;
    }
    Item& operator=(Item&& other)
    {
        keyValues = std::move(other.keyValues);
        defaultValue = other.defaultValue;
        return *this;
    }
    ~Item() override = default;

    static char const* NameInArchive();

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    // Keys that are closer to x than this count as lying at x.
    static constexpr double s_stepTolerance = 2.220446049250313e-15;

    // The left key is the one at (or just before) x, the right one the next key after it.
    IndexInterval indexIntervalOf(double x) const
    {
        if (keyValues.empty())
            return {};
        auto const found = std::lower_bound(
            keyValues.begin(), keyValues.end(), x, [](Key const& key, double step) { return key.step < step; });
        if (found == keyValues.end())
            return {keyValues.size() - 1, std::nullopt};
        std::size_t const i = static_cast<std::size_t>(found - keyValues.begin());
        if (found->step - x >= s_stepTolerance) {
            if (i == 0)
                return {std::nullopt, i};
            return {i - 1, i};
        }
        if (i + 1 == keyValues.size())
            return {i, std::nullopt};
        return {i, i + 1};
    }

    Interval intervalOf(double x) const
    {
        IndexInterval const indexes = indexIntervalOf(x);
        Interval interval;
        if (indexes.first)
            interval.first = keyValues[*indexes.first];
        if (indexes.second)
            interval.second = keyValues[*indexes.second];
        return interval;
    }

    ValueType valueAt(double x) const
    {
        IndexInterval const indexes = indexIntervalOf(x);
        if (indexes.first && indexes.second) {
            Key const& left = keyValues[*indexes.first];
            Key const& right = keyValues[*indexes.second];
            return Interpolator::interpolate(left.step, right.step, x, left.value, right.value);
        }
        if (indexes.first)
            return keyValues[*indexes.first].value;
        if (indexes.second)
            return keyValues[*indexes.second].value;
        return defaultValue;
    }

    // A new key goes before the existing keys of the same step.
    Item& addKeyValue(Key const& key)
    {
        auto const position = std::lower_bound(keyValues.begin(), keyValues.end(), key.step,
            [](Key const& existing, double step) { return existing.step < step; });
        keyValues.insert(position, key);
        return *this;
    }

    // Takes the key at `index` out and returns it. Past the last key nothing is removed and the result
    // is a key at step 0 with a default-constructed value (not the item's default value).
    Key removeKeyValue(std::size_t index)
    {
        if (index >= keyValues.size())
            return Key();
        Key const removed = keyValues[index];
        keyValues.erase(keyValues.begin() + static_cast<std::ptrdiff_t>(index));
        return removed;
    }

    // The keys around the key at `index` as the item would have them without it (another key of the
    // same step can be one of them). Past the last key both ends of the source with the default value.
    Interval envelopeIntervalOf(std::size_t index) const
    {
        if (index >= keyValues.size())
            return {Key(0.0, defaultValue), Key(1.0, defaultValue)};
        Item without(*this);
        double const step = without.removeKeyValue(index).step;
        return without.intervalOf(step);
    }

    // Gives the key at `index` the step and the value of `key` (the stored key keeps its identity) and
    // puts the keys in step order again; keys of equal steps keep their order. Past the last key
    // nothing changes.
    void replaceKeyValue(std::size_t index, Key const& key)
    {
        if (index >= keyValues.size())
            return;
        Key& stored = keyValues[index];
        stored.step = key.step;
        stored.value = key.value;
        std::stable_sort(keyValues.begin(), keyValues.end(),
            [](Key const& left, Key const& right) { return left.step < right.step; });
    }

    std::deque<Key> keyValues;
    ValueType defaultValue = Trait::s_defaultValue;

    static Serialize::Registrator s_registrator;
};

template <> char const* VolumeEnvelope::NameInArchive();
template <> char const* TransformationEnvelope::NameInArchive();
template <> Serialize::Registrator VolumeEnvelope::s_registrator;
template <> Serialize::Registrator TransformationEnvelope::s_registrator;

extern template class Item<ValueTypeTrait<double>, ValueTypeInterpolator<double>>;
extern template class Item<ValueTypeTrait<Transformation::Object>, Envelope::TransformationInterpolator>;

} // namespace Animation
