#pragma once

namespace Timeline::Util {

// The entry of `key` in an ordered map searched for keys in ascending order: from `at`, where the last search left
// off, a few steps forward when it lies close, else one search. `at` is left on the entry or where it would go.
// A key below `at` is not found: ask in ascending order only.
template <class Map, class Iterator> Iterator seek(Map& map, Iterator& at, typename Map::key_type const& key)
{
    auto const less = map.key_comp();
    for (int steps = 0; at != map.end() && less(at->first, key); ++steps) {
        if (steps == 4) {
            at = map.lower_bound(key);
            break;
        }
        ++at;
    }
    return at != map.end() && !less(key, at->first) ? at : Iterator(map.end());
}

} // namespace Timeline::Util
