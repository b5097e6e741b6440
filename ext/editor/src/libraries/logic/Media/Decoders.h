#pragma once

#include "Task/Object.h"

#include <corebase/RefCountable.h>

#include <set>

#include <procbase/IStreamAudio.h>
#include <procbase/IStreamVideo.h>

namespace Media {

// The job that decodes one video track and makes its still previews. Times in milliseconds.
class VideoDecoder : public Task::Object::Executor
{
public:
    ~VideoDecoder() override;

    virtual Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> const& streamDecoded() const = 0;
    // Throws std::out_of_range for a position that was not requested.
    virtual Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> streamPreview(long long position) const = 0;
    virtual std::set<long long> const& previewPositions() const = 0;
};

// The job that decodes one audio track and makes its level preview.
class AudioDecoder : public Task::Object::Executor
{
public:
    ~AudioDecoder() override;

    virtual Vorlix::RefPtr<Vorlix::Proc::IStreamAudio> const& streamDecoded() const = 0;
    // The level preview, whatever the position.
    virtual Vorlix::RefPtr<Vorlix::Proc::IStreamAudio> streamPreview(long long position) const = 0;
    virtual std::set<long long> const& previewPositions() const = 0;
};

} // namespace Media
