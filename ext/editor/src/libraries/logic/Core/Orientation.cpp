#include "Core/Orientation.h"

#include <boost/lexical_cast.hpp>

#include <formatconf/IFormatCodecVideo.h>
#include <imagemeta/ImageMetadata.h>
#include <procbase/IStreamVideo.h>

namespace Core::Orientation {

int videoOrientation(Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> const& stream)
{
    Vorlix::RefPtr<Vorlix::Conf::IFormatCodecVideo const> codec = stream ? stream->GetFormatCodec() : nullptr;
    if (!codec)
        return 1;
    Vorlix::Core::Property const metadata = codec->GetMetadata();
    Vorlix::Core::Property const* rotate = metadata.FindChild("rotate");
    if (!rotate)
        return 1;
    std::string const text = rotate->GetString().value_or(std::string());
    if (text.empty())
        return 1;
    switch (boost::lexical_cast<int>(text)) {
    case 90:
        return 6;
    case 180:
        return 3;
    case 270:
        return 8;
    default:
        return 1;
    }
}

int imageOrientation(std::string const& path, Vorlix::RefPtr<Vorlix::Conf::IFormatCodec const> const& codec)
{
    using Vorlix::Proc::IImageMetadata;
    Vorlix::RefPtr<IImageMetadata> metadata = Vorlix::Proc::ImageMetadata::Create(path, codec);
    Vorlix::Core::Property const value
        = metadata->GetValue(IImageMetadata::EXIF, IImageMetadata::BLOCK_IMAGE, IImageMetadata::TAG_ORIENTATION);
    Vorlix::Core::Property const* text = value.FindChild(IImageMetadata::TEXT_VALUE);
    if (!text)
        return 1;
    std::string const name = text->GetString().value_or(std::string());
    char const* const names[] = {IImageMetadata::VAL_ORIENTATION_TOP_LEFT, IImageMetadata::VAL_ORIENTATION_TOP_RIGHT,
        IImageMetadata::VAL_ORIENTATION_BOTTOM_RIGHT, IImageMetadata::VAL_ORIENTATION_BOTTOM_LEFT,
        IImageMetadata::VAL_ORIENTATION_LEFT_TOP, IImageMetadata::VAL_ORIENTATION_RIGHT_TOP,
        IImageMetadata::VAL_ORIENTATION_RIGHT_BOTTOM, IImageMetadata::VAL_ORIENTATION_LEFT_BOTTOM};
    for (int code = 1; code <= 8; ++code) {
        if (name == names[code - 1])
            return code;
    }
    return 1;
}

bool swapsAxes(int code)
{
    return code >= 5 && code <= 8;
}

} // namespace Core::Orientation
