#pragma once

namespace Vorlix::PixFmt {

// Pixel format codes, in the decoder library's historical numbering.
enum Format : int {
    None = -1,
    YUV420P = 0,
    YUYV422 = 1,
    RGB24 = 2,
    BGR24 = 3,
    YUV422P = 4,
    YUV444P = 5,
    YUV410P = 6,
    YUV411P = 7,
    GRAY8 = 8,
    MONOWHITE = 9,
    MONOBLACK = 10,
    PAL8 = 11,
    YUVJ420P = 12,
    YUVJ422P = 13,
    YUVJ444P = 14,
    UYVY422 = 17,
    NV12 = 25,
    NV21 = 26,
    ARGB = 27,
    RGBA = 28,
    ABGR = 29,
    BGRA = 30,
};

} // namespace Vorlix::PixFmt
