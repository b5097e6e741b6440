#pragma once

#include "Media/File.h"
#include "Message/Types.h"

#include <procbase/ProcessingError.h>

#include <QList>

namespace Media {

// The failures met while a file was parsed, routed to its record. The record may still be opened.
class FileOpenFailedNotification : public ::Message::Types::Notification<Media::File>
{
public:
    FileOpenFailedNotification(Media::File* file, QList<Vorlix::Proc::ProcessingError> errors)
        : ::Message::Types::Notification<Media::File>(file)
        , errors(std::move(errors))
    { }

    QList<Vorlix::Proc::ProcessingError> errors;
};

} // namespace Media
