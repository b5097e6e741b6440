#pragma once

#include "Media/View.h"
#include "PubSub/Publisher.h"
#include "Slideshow/Controller.h"
#include "Slideshow/FileAddingNotification.h"
#include "Types/String.h"

namespace Slideshow {

// Owns one audio: hands its file to the media controller, takes the file's length as the audio's range
// when it opens, marks the audio broken when it fails, and keeps requested ranges inside the file.
class Controller::AudioEngine : public Details::AudioViewBase,
                                public Media::View<Media::File>,
                                public PubSub::Publisher<FileAddingNotification>
{
public:
    // A new audio for the file at `path`; the path need only live during the call.
    AudioEngine(Controller& controller, Types::String const* path);
    // Takes over an audio that arrived in a requested slideshow value, and opens its file again.
    AudioEngine(Controller& controller, Slideshow::Audio const* audio);
    ~AudioEngine() override;
    AudioEngine(AudioEngine const&) = delete;
    AudioEngine& operator=(AudioEngine const&) = delete;

    Slideshow::Audio const* audio() const { return m_audio; }

protected:
    using Details::AudioViewBase::changeRequested;
    using Media::View<Media::File>::fileAdded;
    using Media::View<Media::File>::fileOpened;
    using Media::View<Media::File>::fileFailed;
    void changeRequested(Slideshow::Audio* audio, Slideshow::Audio* requested) override;
    void fileAdded(Media::File const* file) override;
    void fileOpened(Media::File const* file) override;
    void fileFailed(Media::File const* file) override;

private:
    using AudioView = Details::AudioViewBase;
    using FileView = Media::View<Media::File>;

    Controller& m_controller;
    Slideshow::Audio* m_audio = nullptr;
    Types::String m_name;
};

} // namespace Slideshow
