#pragma once

#include "Media/Details/AudioViewBase.h"
#include "Media/Details/FileViewBase.h"
#include "Media/Details/VideoViewBase.h"

namespace Media {

template <class T> class View;

// A view of video settings alone.
template <> class View<Media::Video> : public Details::VideoViewBase
{
public:
    View();
    ~View() override;
};

// A view of audio settings alone.
template <> class View<Media::Audio> : public Details::AudioViewBase
{
public:
    View();
    ~View() override;
};

// A view of media files that reports opening, closing and failing.
template <> class View<Media::File> : public Details::FileViewBase
{
public:
    View();
    ~View() override;

protected:
    using Details::FileViewBase::fileChanged;
    void fileChanged(Media::File const* file, Media::File const* before, Media::File const* after) override;

    virtual void fileOpened(Media::File const* file);
    virtual void fileClosed(Media::File const* file);
    virtual void fileFailed(Media::File const* file);
    virtual void fileOpened() { }
    virtual void fileClosed() { }
    virtual void fileFailed() { }
};

} // namespace Media
