#pragma once

#include "Connection/RawObject.h"
#include "Message/View.h"

namespace Connection {

// Turns changes of link records into link events: sources, targets and links that appeared or
// disappeared, each group in ascending address order.
class RawView : public Message::View<RawObject>
{
public:
    RawView();
    ~RawView() override;

protected:
    void added(RawObject const* record) override;
    void removed(RawObject const* record) override;
    void changed(RawObject const* record, RawObject const* before) override;
    using Message::View<RawObject>::changed;

    // `first` is the new state, `second` the old one; either may be null (an empty record).
    virtual void process(RawObject const* first, RawObject const* second);
    virtual void sourceAdded(void const* source);
    virtual void sourceRemoved(void const* source);
    virtual void targetAdded(void const* target);
    virtual void targetRemoved(void const* target);
    virtual void connectionAdded(void const* source, void const* target);
    virtual void connectionRemoved(void const* source, void const* target);
};

} // namespace Connection
