#include "imagemeta/ImageMetadata.h"

#include <QImageIOHandler>
#include <QImageReader>
#include <QString>

namespace Vorlix::Proc {

namespace {

// The picture reader's transformations in the order of the orientation codes 1 to 8.
const char* orientationText(QImageIOHandler::Transformations transformation)
{
    switch (static_cast<int>(transformation)) {
    case QImageIOHandler::TransformationNone:
        return IImageMetadata::VAL_ORIENTATION_TOP_LEFT;
    case QImageIOHandler::TransformationMirror:
        return IImageMetadata::VAL_ORIENTATION_TOP_RIGHT;
    case QImageIOHandler::TransformationRotate180:
        return IImageMetadata::VAL_ORIENTATION_BOTTOM_RIGHT;
    case QImageIOHandler::TransformationFlip:
        return IImageMetadata::VAL_ORIENTATION_BOTTOM_LEFT;
    case QImageIOHandler::TransformationFlipAndRotate90:
        return IImageMetadata::VAL_ORIENTATION_LEFT_TOP;
    case QImageIOHandler::TransformationRotate90:
        return IImageMetadata::VAL_ORIENTATION_RIGHT_TOP;
    case QImageIOHandler::TransformationMirrorAndRotate90:
        return IImageMetadata::VAL_ORIENTATION_RIGHT_BOTTOM;
    case QImageIOHandler::TransformationRotate270:
        return IImageMetadata::VAL_ORIENTATION_LEFT_BOTTOM;
    default:
        return nullptr;
    }
}

class Metadata final : public RefCountImpl<IImageMetadata>
{
public:
    explicit Metadata(const std::string& path)
    {
        QImageReader reader(QString::fromStdString(path));
        reader.setAutoTransform(false);
        // Only files that carry the tag report one; without it the value stays empty.
        if (reader.canRead() && reader.supportsOption(QImageIOHandler::ImageTransformation)) {
            const QImageIOHandler::Transformations transformation = reader.transformation();
            if (const char* text = orientationText(transformation);
                text && transformation != QImageIOHandler::TransformationNone)
                m_orientation = text;
        }
    }

    Core::Property GetValue(const std::string& group, const std::string& block, const std::string& tag) const override
    {
        Core::Property value(tag);
        if (group == EXIF && block == BLOCK_IMAGE && tag == TAG_ORIENTATION && !m_orientation.empty())
            value.SetChild(TEXT_VALUE, m_orientation);
        return value;
    }

private:
    std::string m_orientation;
};

} // namespace

RefPtr<IImageMetadata> ImageMetadata::Create(const std::string& path, const RefPtr<const Conf::IFormatCodec>&)
{
    return new Metadata(path);
}

} // namespace Vorlix::Proc
