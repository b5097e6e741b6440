#pragma once

#include "Bundle/AbstractContentReceiver.h"
#include "Bundle/DescriptionParseRules.h"

#include <memory>

class QByteArray;

namespace Bundle {

// Content receiver of preset bundles. Building it writes the descriptor (version 2) at once. A preset
// carries one picture, its preview, so every image is named "preview"; blobs get the empty name.
class PresetWriter : public AbstractContentReceiver
{
public:
    explicit PresetWriter(std::shared_ptr<IContentWriter> const& writer);
    ~PresetWriter() override;

    // Adds the object archive under the manifest name.
    void AddPresetContent(QByteArray const& bytes);

protected:
    QString GenerateImageUuid(Types::Image const* image) override;
    QString GenerateBlobUuid(Types::Blob const* blob) override;

private:
    std::shared_ptr<IContentWriter> m_writer;
    DescriptionParseRules m_rules;
};

} // namespace Bundle
