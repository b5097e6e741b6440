#pragma once

#include "mediahub/ICodecFactory.h"

namespace Vorlix::Proc {

class CodecFactory final : public RefCountImpl<ICodecFactory>
{
public:
    std::vector<std::string> GetCodecNames(const std::string& codecId, bool encoders, bool decoders) const override;
    std::vector<std::string> GetEncoderNames(const std::string& codecId, const std::string& container) const override;
    RefPtr<IStreamVideo> CreateDecoderVideo(const RefPtr<IStreamRaw>& raw) const override;
    RefPtr<IStreamAudio> CreateDecoderAudio(const RefPtr<IStreamRaw>& raw) const override;
};

} // namespace Vorlix::Proc
