#pragma once

namespace Message {

// What a record type without change sets carries in their place.
struct NoChangeSet
{ };

// What an owner may publish with a change of a record instead of, or beside, its previous state. A record type that
// has one specialises this with `type` and a static `withBefore(T const& after, type const& changes, use)` that calls
// `use` with the record's previous state.
template <class T> struct ChangeSetOf
{
    using type = NoChangeSet;
};

} // namespace Message
