#pragma once

#include <cstddef>
#include <cstdint>

#include <formatconf/FrameInfo.h>
#include <procbase/Color.h>
#include <procbase/IData.h>

namespace Vorlix::Proc {

// A video frame: planes of pixels in a pixel format of Vorlix::PixFmt.
class IDataVideo : public virtual IData
{
public:
    virtual int GetPixelFormat() const = 0;
    virtual Conf::FrameInfo GetFrameInfo() const = 0;
    unsigned GetWidth() const { return GetFrameInfo().width; }
    unsigned GetHeight() const { return GetFrameInfo().height; }

    virtual int GetPlaneCount() const = 0;
    // Null for a plane that does not exist.
    virtual std::uint8_t* GetPlaneData(int plane) = 0;
    virtual const std::uint8_t* GetPlaneData(int plane) const = 0;
    // Bytes per line of the plane, 0 for a plane that does not exist.
    virtual int GetLineSize(int plane) const = 0;

    // Paints the whole frame with one colour.
    virtual void Fill(const Color& color) = 0;
    // A deep copy with the same time stamp and duration.
    virtual RefPtr<IDataVideo> Clone() const = 0;

protected:
    ~IDataVideo() override = default;
};

} // namespace Vorlix::Proc
