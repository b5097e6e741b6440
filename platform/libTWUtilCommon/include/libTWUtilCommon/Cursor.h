#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QPoint>

namespace Vorlix::Util {

// The cursor's picture: straight (not premultiplied) BGRA, rows of 4 x width bytes.
struct CursorImage
{
    int width = 0;
    int height = 0;
    QPoint hotSpot;
    std::vector<std::uint8_t> pixels;
};

// The desktop's cursor over an X connection of its own; one thread uses it at a time.
class CursorReader
{
public:
    CursorReader();
    ~CursorReader();
    CursorReader(const CursorReader&) = delete;
    CursorReader& operator=(const CursorReader&) = delete;

    // Root coordinates; (0, 0) without a display.
    QPoint Position();
    // False without a display or cursor image.
    bool Image(CursorImage& image);

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Vorlix::Util

namespace Vorlix::Tarnwell {

// The global cursor position in root coordinates, the space of capture areas.
QPoint CursorPosition();

} // namespace Vorlix::Tarnwell
