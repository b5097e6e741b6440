#pragma once

#include "Serialize/IContentExtractor.h"

#include <memory>

namespace Bundle {

class IContentReader;

// Gives the archive reader the images and blobs of a bundle by entry name. A missing or broken
// entry gives null and never stops the reading.
class DefaultContentExtractor : public Serialize::IContentExtractor
{
public:
    explicit DefaultContentExtractor(std::shared_ptr<IContentReader> const& reader);

    Types::Image* GetImage(QString const& name) override;
    Types::Blob* GetBlob(QString const& name) override;
    ~DefaultContentExtractor() override;

private:
    std::shared_ptr<IContentReader> m_reader;
};

} // namespace Bundle
