#pragma once

#include <formatconf/FrameInfo.h>
#include <formatconf/IFormatCodec.h>

namespace Vorlix::Conf {

class IFormatCodecVideo : public virtual IFormatCodec
{
public:
    // The name of a video description's tree.
    static constexpr const char* TAG_FORMAT_CODEC_VIDEO = "video";
    // Frame rate as a Ratio; width and height as integers.
    static constexpr const char* TAG_FPS = "fps";
    static constexpr const char* TAG_WIDTH = "width";
    static constexpr const char* TAG_HEIGHT = "height";
    static constexpr const char* TAG_ASPECTX = "aspect_x";
    static constexpr const char* TAG_ASPECTY = "aspect_y";
    static constexpr const char* TAG_PIXEL_FORMAT = "pixel_format";
    // Set (true) for a still picture.
    static constexpr const char* TAG_IMAGE_FLAG = "image";

    static constexpr const char* CODEC_ID_H264 = "h264";
    static constexpr const char* CODEC_ID_MJPEG = "mjpeg";
    static constexpr const char* CODEC_ID_JPEG2000 = "jpeg2000";

    static RefPtr<IFormatCodecVideo> Create();

    virtual void InitByFrameAspect(unsigned width, unsigned height, int aspectX, int aspectY) = 0;
    virtual void SetFrameRate(long long numerator, long long denominator) = 0;
    // Frames per second, 0 when unknown or the denominator is not positive.
    virtual double GetFrameRate() const = 0;
    virtual FrameInfo GetFrameInfo() const = 0;
    virtual void SetPixelFormat(int pixelFormat) = 0;
    // -1 when unknown.
    virtual int GetPixelFormat() const = 0;
    virtual RefPtr<IFormatCodecVideo> Clone() const = 0;

protected:
    ~IFormatCodecVideo() override = default;
};

} // namespace Vorlix::Conf
