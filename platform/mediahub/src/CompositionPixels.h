#pragma once

#include <vector>

#include <formatconf/FrameInfo.h>
#include <procbase/IDataVideo.h>

// Pixel work of the composition graphs on premultiplied BGRA frames.
namespace Vorlix::Proc::Pixels {

// The frame as premultiplied BGRA: the frame itself when it is BGRA already, else a converted copy.
RefPtr<IDataVideo> toBgra(const RefPtr<IDataVideo>& frame);
// A new BGRA frame whose pixels are left as they come, for a caller that writes every one.
RefPtr<IDataVideo> uninitialised(const Conf::FrameInfo& info);
// A new BGRA frame, transparent or opaque black.
RefPtr<IDataVideo> canvas(const Conf::FrameInfo& info, bool transparent);
// A new BGRA frame of `info` holding `frame` drawn at (0, 0) over transparency.
RefPtr<IDataVideo> ownedBgra(const RefPtr<IDataVideo>& frame, const Conf::FrameInfo& info);
// True when no pixel of the frame lets the one below show through.
bool isOpaque(const IDataVideo& frame);
// Draws src over dst (both BGRA) with src's top-left corner at (x, y), clipped to dst.
void sourceOver(IDataVideo& dst, const IDataVideo& src, int x, int y);
// dst = a + (b - a) * weight / 256 per channel; all three BGRA of one size (dst may be a).
void lerp(IDataVideo& dst, const IDataVideo& a, const IDataVideo& b, int weight);
// Colour channels scaled by weight / 256 towards black, alpha kept (fading to black).
void darken(IDataVideo& frame, int weight);
// The layers composited source-over, lowest first, on a canvas of `info`. A full-size opaque
// layer hides those below it; when it is the top one it is returned as it is. The lowest one shown
// is drawn on and returned when the list holds the only reference to it and to its pixels.
RefPtr<IDataVideo> composite(const std::vector<RefPtr<IDataVideo>>& layers, const Conf::FrameInfo& info);

} // namespace Vorlix::Proc::Pixels
