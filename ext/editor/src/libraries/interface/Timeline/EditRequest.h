#pragma once

#include "Message/Types.h"
#include "Timeline/ClipTiming.h"
#include "Timeline/Details/ChangeAllocator.h"
#include "Timeline/Link.h"

#include <map>
#include <optional>

namespace Timeline {

class Object;
class Clip;

// The clips and links an edit asks for: the timing or link of each one it sets, none for each one it takes out.
struct ProposedChanges
{
    Details::ChangeMap<Clip const*, std::optional<ClipTiming>> clips;
    Details::ChangeMap<Clip const*, std::optional<Link>> links;
};

// Asks the owner of a timeline to carry out proposed changes of its clips and links as one change, completed by the
// placement rules as a proposed copy of the whole timeline would be.
class EditRequest : public ::Message::Types::Request<Object>
{
public:
    EditRequest(Timeline::Object const* timeline, ProposedChanges const* proposal);
    ~EditRequest() override;

    ProposedChanges const* proposal;
};

} // namespace Timeline
