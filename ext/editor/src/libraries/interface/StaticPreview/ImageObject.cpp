#include "StaticPreview/ImageObject.h"

#include "Serialize/Archive.h"
#include "Types/Image.h"

namespace StaticPreview {

Serialize::Registrator ImageObject::s_registrator("StaticPreview::ImageObject", new ImageObject::Creator);

namespace {

Types::Image const* copyOf(Types::Image const* image)
{
    return image ? new Types::Image(*image) : nullptr;
}

} // namespace

ImageObject::ImageObject()
{
    type = Image;
}

ImageObject::ImageObject(Types::Image const* image)
    : image(image)
{
    type = Image;
}

ImageObject::ImageObject(ImageObject const& other)
    : Serialize::ISerializable(other)
    , StaticPreview::Object(other)
    , image(copyOf(other.image))
{ }

ImageObject& ImageObject::operator=(ImageObject const& other)
{
    if (this != &other) {
        StaticPreview::Object::operator=(other);
        setImage(copyOf(other.image));
    }
    return *this;
}

ImageObject::~ImageObject()
{
    delete image;
}

ImageObject* ImageObject::clone() const
{
    return new ImageObject(copyOf(image));
}

void ImageObject::setImage(Types::Image const* replacement)
{
    if (replacement == image)
        return;
    delete image;
    image = replacement;
}

std::string ImageObject::GetNameInArchive() const
{
    return "StaticPreview::ImageObject";
}

template <class Archive> void ImageObject::InteractionWithArchive(Archive& archive)
{
    Serialize::base<StaticPreview::Object>(archive, *this);
    Serialize::field(archive, "image", image);
}

void ImageObject::Serialize(Serialize::ISerializer& serializer) const
{
    Serialize::SerializeRecord(*this, serializer);
}

void ImageObject::Deserialize(Serialize::IDeserializer& deserializer)
{
    Types::Image const* const held = image;
    Serialize::DeserializeRecord(*this, deserializer);
    Types::Image const* const stored = image;
    image = held;
    // The storage keeps what it read; this preview deletes only a copy of its own.
    setImage(stored == held ? held : copyOf(stored));
}

void ImageObject::Logging(Serialize::ILogger& logger) const
{
    Serialize::LogRecord(*this, logger);
}

} // namespace StaticPreview
