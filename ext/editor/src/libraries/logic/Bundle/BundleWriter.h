#pragma once

#include "Bundle/AbstractContentReceiver.h"
#include "Bundle/DescriptionParseRules.h"

#include <memory>

class QByteArray;

// Content receiver of project bundles. Building it writes the descriptor with the current project
// version, so the descriptor is the bundle's first entry; images and blobs get fresh braced UUIDs.
class BundleWriter : public Bundle::AbstractContentReceiver
{
public:
    explicit BundleWriter(std::shared_ptr<Bundle::IContentWriter> const& writer);
    ~BundleWriter() override;

    // Adds the manifest (the object archive) under the manifest name.
    void AddProjetContent(QByteArray const& bytes);

protected:
    QString GenerateImageUuid(Types::Image const* image) override;
    QString GenerateBlobUuid(Types::Blob const* blob) override;

private:
    std::shared_ptr<Bundle::IContentWriter> m_writer;
    Bundle::DescriptionParseRules m_rules;
};
