#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

// A map from pointers to small values in one flat table (open addressing, linear probing). A ripple looks up
// thousands of items at once: each look-up here reads one or two neighbouring slots, where a node-based hash reads
// a bucket and then a node elsewhere in memory. Null is no key: it is never held and finds the empty value.
template <class Key, class Value> class StickyItemIndex
{
    static_assert(std::is_pointer<Key>::value, "keys are pointers");

public:
    Value value(Key key, Value fallback = Value()) const
    {
        const Slot* slot = find(key);
        return slot ? slot->value : fallback;
    }

    bool contains(Key key) const { return find(key) != nullptr; }

    // The key's value in place, or none: valid until the next insertion or removal.
    const Value* get(Key key) const
    {
        const Slot* slot = find(key);
        return slot ? &slot->value : nullptr;
    }
    Value* get(Key key)
    {
        const Slot* slot = find(key);
        return slot ? &const_cast<Slot*>(slot)->value : nullptr;
    }

    // Gives the key its value, a new one or in place of the one it had.
    void insert(Key key, Value value)
    {
        if (!key)
            return;
        if (2 * (m_size + 1) > m_slots.size())
            grow();
        std::size_t at = home(key);
        while (m_slots[at].key && m_slots[at].key != key)
            at = (at + 1) & mask();
        if (!m_slots[at].key)
            ++m_size;
        m_slots[at] = {key, std::move(value)};
    }

    void remove(Key key)
    {
        const Slot* found = find(key);
        if (!found)
            return;
        std::size_t hole = std::size_t(found - m_slots.data());
        // The slots after the hole up to the next empty one move back where their probe from home allows it, so
        // that no later key is cut off from its home.
        for (std::size_t next = (hole + 1) & mask(); m_slots[next].key; next = (next + 1) & mask()) {
            const std::size_t wanted = home(m_slots[next].key);
            if (((next - wanted) & mask()) >= ((next - hole) & mask())) {
                m_slots[hole] = std::move(m_slots[next]);
                hole = next;
            }
        }
        m_slots[hole] = Slot();
        --m_size;
    }

    void clear()
    {
        m_slots.clear();
        m_size = 0;
    }

    std::size_t size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }

private:
    struct Slot
    {
        Key key = nullptr;
        Value value = Value();
    };

    std::size_t mask() const { return m_slots.size() - 1; }

    std::size_t home(Key key) const
    {
        // Items are aligned: the low bits say nothing, the multiplication spreads the others over the top bits.
        const std::uint64_t spread = std::uint64_t(reinterpret_cast<std::uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
        return std::size_t(spread >> (64 - m_bits));
    }

    const Slot* find(Key key) const
    {
        if (!key || m_size == 0)
            return nullptr;
        for (std::size_t at = home(key);; at = (at + 1) & mask()) {
            const Slot& slot = m_slots[at];
            if (slot.key == key)
                return &slot;
            if (!slot.key)
                return nullptr;
        }
    }

    void grow()
    {
        std::vector<Slot> old = std::exchange(m_slots, {});
        m_bits = old.empty() ? 4 : m_bits + 1;
        m_slots.resize(std::size_t(1) << m_bits);
        m_size = 0;
        for (Slot& slot : old) {
            if (slot.key)
                insert(slot.key, std::move(slot.value));
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_size = 0;
    int m_bits = 0;
};
