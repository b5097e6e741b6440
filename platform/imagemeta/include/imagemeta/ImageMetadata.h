#pragma once

#include <string>

#include <corebase/RefCountable.h>
#include <formatconf/IFormatCodec.h>
#include <formatconf/Property.h>

namespace Vorlix::Proc {

// Metadata of a picture file, read by group, block and tag.
class IImageMetadata : public virtual IRefCountable
{
public:
    static constexpr const char* EXIF = "exif";
    static constexpr const char* BLOCK_IMAGE = "image";
    static constexpr const char* TAG_ORIENTATION = "orientation";
    // Child of a value holding its text.
    static constexpr const char* TEXT_VALUE = "text";

    // Texts of the orientation tag, in the order of its codes 1 to 8.
    static constexpr const char* VAL_ORIENTATION_TOP_LEFT = "Top-left";
    static constexpr const char* VAL_ORIENTATION_TOP_RIGHT = "Top-right";
    static constexpr const char* VAL_ORIENTATION_BOTTOM_RIGHT = "Bottom-right";
    static constexpr const char* VAL_ORIENTATION_BOTTOM_LEFT = "Bottom-left";
    static constexpr const char* VAL_ORIENTATION_LEFT_TOP = "Left-top";
    static constexpr const char* VAL_ORIENTATION_RIGHT_TOP = "Right-top";
    static constexpr const char* VAL_ORIENTATION_RIGHT_BOTTOM = "Right-bottom";
    static constexpr const char* VAL_ORIENTATION_LEFT_BOTTOM = "Left-bottom";

    // An empty tree (no value, no children) when the file has no such value.
    virtual Core::Property GetValue(
        const std::string& group, const std::string& block, const std::string& tag) const = 0;

protected:
    ~IImageMetadata() override = default;
};

class ImageMetadata
{
public:
    // Reads the metadata of the picture at the UTF-8 path; `codec` (may be null) describes its
    // picture stream. A file without metadata gives an object without values; never throws for
    // unreadable files.
    static RefPtr<IImageMetadata> Create(const std::string& path, const RefPtr<const Conf::IFormatCodec>& codec);
};

} // namespace Vorlix::Proc
