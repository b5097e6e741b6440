#pragma once

#include "Serialize/IContentExtractor.h"

#include <QPixmap>
#include <QString>

#include <map>
#include <memory>

namespace Bundle {

class IContentReader;

// Gives the archive reader the images and blobs of a bundle by entry name. A missing or broken
// entry gives null and never stops the reading. Each named image is decoded once per extractor; every
// call still gives a new image (the pixels are shared).
class DefaultContentExtractor : public Serialize::IContentExtractor
{
public:
    explicit DefaultContentExtractor(std::shared_ptr<IContentReader> const& reader);

    Types::Image* GetImage(QString const& name) override;
    Types::Blob* GetBlob(QString const& name) override;
    ~DefaultContentExtractor() override;

private:
    QPixmap decode(QString const& name) const;

    std::shared_ptr<IContentReader> m_reader;
    // Null for an entry that gives no picture.
    std::map<QString, QPixmap> m_images;
};

} // namespace Bundle
