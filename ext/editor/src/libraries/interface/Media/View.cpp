#include "Media/View.h"

namespace Media {

View<Media::Video>::View() = default;
View<Media::Video>::~View() = default;

View<Media::Audio>::View() = default;
View<Media::Audio>::~View() = default;

View<Media::File>::View() = default;
View<Media::File>::~View() = default;

void View<Media::File>::fileChanged(Media::File const* file, Media::File const* before, Media::File const* after)
{
    if (!before->isOpened && after->isOpened)
        fileOpened(file);
    if (before->isOpened && !after->isOpened)
        fileClosed(file);
    // A file that stops failing reports nothing.
    if (!before->isFailed && after->isFailed)
        fileFailed(file);
}

void View<Media::File>::fileOpened(Media::File const*)
{
    fileOpened();
}

void View<Media::File>::fileClosed(Media::File const*)
{
    fileClosed();
}

void View<Media::File>::fileFailed(Media::File const*)
{
    fileFailed();
}

} // namespace Media
