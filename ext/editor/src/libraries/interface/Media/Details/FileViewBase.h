#pragma once

#include "Media/File.h"
#include "Message/TypedViewBase.h"

namespace Media::Details {

// The view of media files with hooks and queries prefixed "file".
class FileViewBase : public Message::View<Media::File>
{
    MESSAGE_TYPED_VIEW_BASE(FileViewBase, file, Media::File)
};

} // namespace Media::Details
