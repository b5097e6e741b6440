#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <utility>

namespace Timeline::Details {

// Allocates the entries of the maps a change of a timeline is made of, and keeps those it gets back for the next
// change: a ripple proposes, completes and tells thousands at once, and each of its entries would otherwise be one
// malloc and one free. Each thread keeps its own list per entry type, up to a bound; any thread may give an entry
// back. With a sanitizer the entries go straight to the heap, so that it still sees every use after a free.
template <class T> class ChangeAllocator
{
public:
    using value_type = T;

    ChangeAllocator() noexcept = default;
    template <class U> ChangeAllocator(ChangeAllocator<U> const&) noexcept { }

    T* allocate(std::size_t n)
    {
        if (!kPooled || n != 1)
            return std::allocator<T>().allocate(n);
        Kept& kept = keptHere();
        if (!kept.first)
            return static_cast<T*>(::operator new(sizeof(Slot)));
        Free* const taken = kept.first;
        kept.first = taken->next;
        --kept.count;
        return reinterpret_cast<T*>(taken);
    }

    void deallocate(T* entry, std::size_t n) noexcept
    {
        if (!kPooled || n != 1) {
            std::allocator<T>().deallocate(entry, n);
            return;
        }
        Kept& kept = keptHere();
        if (kept.count >= kKeptAtMost) {
            ::operator delete(static_cast<void*>(entry));
            return;
        }
        // Only a list that holds entries has anything to give back when the thread ends.
        if (!kept.first)
            releaseAtExit(kept);
        auto* const freed = ::new (static_cast<void*>(entry)) Free {kept.first};
        kept.first = freed;
        ++kept.count;
    }

    friend bool operator==(ChangeAllocator const&, ChangeAllocator const&) noexcept { return true; }
    friend bool operator!=(ChangeAllocator const&, ChangeAllocator const&) noexcept { return false; }

private:
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    static constexpr bool kPooled = false;
#else
    static constexpr bool kPooled = true;
#endif
    // Enough for the largest ripples without holding on to much after them.
    static constexpr std::size_t kKeptAtMost = 8192;

    struct Free
    {
        Free* next;
    };
    union Slot {
        Free free;
        alignas(T) unsigned char entry[sizeof(T)];
    };
    // Trivial, so that it outlives every other thread-local object: a map destroyed after `Release` still finds it.
    struct Kept
    {
        Free* first;
        std::size_t count;
    };
    // Gives the kept entries back when the thread ends, and keeps none after.
    struct Release
    {
        Kept& kept;
        ~Release()
        {
            while (kept.first) {
                Free* const next = kept.first->next;
                ::operator delete(static_cast<void*>(kept.first));
                kept.first = next;
            }
            kept.count = kKeptAtMost;
        }
    };
    // One lookup of the thread's list per entry: the release, whose guard would be a second, is set up only when
    // the list gets its first entry back.
    static Kept& keptHere()
    {
        thread_local Kept kept {nullptr, 0};
        return kept;
    }
    static void releaseAtExit(Kept& kept)
    {
        thread_local Release const release {kept};
        (void)release;
    }
};

// An ordered map whose entries come from a ChangeAllocator.
template <class Key, class Value>
using ChangeMap = std::map<Key, Value, std::less<Key>, ChangeAllocator<std::pair<Key const, Value>>>;

} // namespace Timeline::Details
