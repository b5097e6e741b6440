#pragma once

#include <QMetaType>

// How a `CachedDrawer` keeps the pictures it has drawn. A picture is made at the resolution of the device
// it is shown on and reused only where it gives exactly what drawing afresh would give; any other change
// (scale, rotation, a fraction of a pixel of movement, the style state, the render hints) makes a new one.
enum CacheType {
    // Draws every time.
    NoCache = 0,
    // One picture, reused while the item is drawn with the identical device transformation.
    SameTransformCache = 1,
    // Up to four pictures of identical device transformations (several views of one scene).
    SameTransformMultiCache = 2,
    // One picture, also reused after the item moved by whole device pixels.
    DeviceCache = 3,
    // Up to four pictures, each also reused after whole-pixel moves (several views at different scales).
    DeviceMultiCache = 4,
};

Q_DECLARE_METATYPE(CacheType)

// Registers `CacheType` as meta-type "CacheType", with conversions from and to int, so that a property of
// that type can be written with a plain number. Safe to call from any thread, any number of times.
void registerCacheTypeMetaType();
