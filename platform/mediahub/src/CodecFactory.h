#pragma once

#include "mediahub/ICodecFactory.h"

namespace Vorlix::Proc {

class CodecFactory final : public RefCountImpl<ICodecFactory>
{
public:
    std::vector<std::string> GetCodecNames(const std::string& codecId, bool encoders, bool decoders) const override;
    RefPtr<IStreamVideo> CreateDecoderVideo(const RefPtr<IStreamRaw>& raw) const override;
    RefPtr<IStreamAudio> CreateDecoderAudio(const RefPtr<IStreamRaw>& raw) const override;
};

} // namespace Vorlix::Proc
