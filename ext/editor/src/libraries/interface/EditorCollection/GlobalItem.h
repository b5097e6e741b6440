#pragma once

namespace EditorCollection {

// The one process-wide item of type T that collection-wide requests are routed to.
template <class T> T const* globalItem()
{
    static T const item;
    return &item;
}

} // namespace EditorCollection
