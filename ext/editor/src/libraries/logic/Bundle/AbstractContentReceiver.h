#pragma once

#include "Serialize/IContentReceiver.h"

#include <QString>

#include <map>
#include <memory>

namespace Bundle {

class IContentWriter;

// Turns the images and blobs an archive writer meets into bundle entries, each distinct object
// once. Subclasses choose the identifiers.
class AbstractContentReceiver : public Serialize::IContentReceiver
{
public:
    explicit AbstractContentReceiver(std::shared_ptr<IContentWriter> const& writer);

    // "images/<id>.png" (or "empty" for none); the first call for an image adds its entry.
    QString const& PutImage(Types::Image const* image) override;
    // "blob/<id>.blob" (or "empty" for none); the first call for a blob adds its entry.
    QString const& PutBlob(Types::Blob const* blob) override;
    ~AbstractContentReceiver() override;

protected:
    virtual QString GenerateImageUuid(Types::Image const* image) = 0;
    virtual QString GenerateBlobUuid(Types::Blob const* blob) = 0;

private:
    std::shared_ptr<IContentWriter> m_writer;
    std::map<Types::Image const*, QString> m_images;
    std::map<Types::Blob const*, QString> m_blobs;
};

} // namespace Bundle
