#pragma once

#include "Message/TypedViewBase.h"
#include "Report/Progress.h"

namespace Report::Details {

// The view of progress records with hooks and queries prefixed "progress".
class ProgressViewBase : public Message::View<Report::Progress>
{
    MESSAGE_TYPED_VIEW_BASE(ProgressViewBase, progress, Report::Progress)
};

} // namespace Report::Details
