#pragma once

#include <string>

#include <formatconf/IFormat.h>

namespace Vorlix::Conf {

// Description of a media file (container).
class IFormatFile : public virtual IFormat
{
public:
    // The name of a file description's tree.
    static constexpr const char* TAG_FORMAT_FILE = "file";
    // Container name as the demuxer names it ("matroska,webm", "mov,mp4,m4a,3gp,3g2,mj2").
    static constexpr const char* TAG_CONTAINER = "container";
    // UTF-8 path of the file written or read.
    static constexpr const char* TAG_FILENAME = "filename";
    // Bytes, integer.
    static constexpr const char* TAG_FORMAT_FILE_SIZE = "file_size";
    // The protection scheme ("cenc") of an encrypted file; absent or empty when the file is not encrypted.
    static constexpr const char* TAG_ENCRYPTION = "encryption";
    // Text written by this product's own recorders, under this container tag name.
    static constexpr const char* TAG_VORLIX_SPECIFIC = "vorlix_specific";
    // The container tag (matched without regard to case) that carries the product-specific text.
    static constexpr const char* VORLIX_METADATA_KEY = "twmp_metadata";

    static RefPtr<IFormatFile> Create();

    // The product-specific text, empty when the file has none.
    virtual std::string GetVorlixSpecificMetadata() const = 0;
    // Stored under TAG_VORLIX_SPECIFIC; muxers write it into the container under VORLIX_METADATA_KEY.
    virtual void SetVorlixSpecificMetadata(const std::string& text) = 0;
    virtual RefPtr<IFormatFile> Clone() const = 0;

protected:
    ~IFormatFile() override = default;
};

} // namespace Vorlix::Conf
