#pragma once

#include "Connection/View.h"
#include "Media/View.h"
#include "Slideshow/Controller.h"
#include "Types/Image.h"
#include "Types/String.h"

namespace Slideshow {

// Owns one slide: hands its file to the media controller, marks the slide broken when the file fails
// or shows no picture, and asks for its preview whenever the file opens or the angle changes. The
// slide's name and preview point at the engine's own holders.
class Controller::SlideEngine : public Details::SlideViewBase,
                                public Media::View<Media::File>,
                                public Connection::View<Media::Video, Types::Image>
{
public:
    // A new slide for the file at `path`; the path need only live during the call.
    SlideEngine(Controller& controller, Types::String const* path);
    // Takes over a slide that arrived in a requested slideshow value, and opens its file again.
    SlideEngine(Controller& controller, Slideshow::Slide const* slide);
    ~SlideEngine() override;
    SlideEngine(SlideEngine const&) = delete;
    SlideEngine& operator=(SlideEngine const&) = delete;

    Slideshow::Slide const* slide() const { return m_slide; }

protected:
    using Details::SlideViewBase::changeRequested;
    using Details::SlideViewBase::slideRemoved;
    using Media::View<Media::File>::fileOpened;
    using Media::View<Media::File>::fileFailed;
    using Connection::View<Media::Video, Types::Image>::connectionAdded;
    void changeRequested(Slideshow::Slide* slide, Slideshow::Slide* requested) override;
    void slideRemoved(Slideshow::Slide const* slide) override;
    void fileOpened(Media::File const* file) override;
    void fileFailed(Media::File const* file) override;
    void connectionAdded(Media::Video const* video, Types::Image const* image) override;

private:
    using SlideView = Details::SlideViewBase;
    using FileView = Media::View<Media::File>;

    // The picture source of the slide's file, once it is open.
    Media::Video const* previewVideo() const;
    void markBroken();
    // Points the slide at the engine's holders, taking over what a requested value showed.
    void adoptReferences(Slideshow::Slide* value);

    Controller& m_controller;
    Slideshow::Slide* m_slide = nullptr;
    Types::String m_name;
    Types::Image m_preview;
};

} // namespace Slideshow
