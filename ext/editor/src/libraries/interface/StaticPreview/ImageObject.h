#pragma once

#include "Serialize/ObjectFactory.h"
#include "StaticPreview/Object.h"

namespace Types {
class Image;
}

namespace StaticPreview {

// A picture preview. It owns its picture and deletes it with itself; a picture read from an
// archive belongs to the object storage, so reading keeps a copy of its own instead.
class ImageObject : public Object, public virtual Serialize::ISerializable
{
public:
    using Creator = Serialize::Creator<ImageObject>;

    ImageObject();
    // Takes ownership of image (may be null).
    explicit ImageObject(Types::Image const* image);
    // Copies hold a picture of their own.
    ImageObject(ImageObject const& other);
    ImageObject& operator=(ImageObject const& other);
    ~ImageObject() override;

    ImageObject* clone() const override;

    // Replaces the picture, deleting the one held before; takes ownership of image.
    void setImage(Types::Image const* image);

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    Types::Image const* image = nullptr; // owned

    static Serialize::Registrator s_registrator;
};

} // namespace StaticPreview
