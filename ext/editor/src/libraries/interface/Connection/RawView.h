#pragma once

#include "Connection/Changes.h"
#include "Connection/RawObject.h"
#include "Message/View.h"

namespace Connection {

class Edit;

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
    // A change told by what it changed: its link events, then the plain change hooks.
    void changedBy(RawObject const* record, Changes const& changes) override;
    // The link events of a change set, in the order `process` gives them.
    virtual void announce(RawObject const* record, Changes const& changes);

    // `first` is the new state, `second` the old one; either may be null (an empty record).
    virtual void process(RawObject const* first, RawObject const* second);
    virtual void sourceAdded(void const* source);
    virtual void sourceRemoved(void const* source);
    virtual void targetAdded(void const* target);
    virtual void targetRemoved(void const* target);
    virtual void connectionAdded(void const* source, void const* target);
    virtual void connectionRemoved(void const* source, void const* target);

private:
    friend class Edit;

    // Asks the owner of the view's record to carry out an edit in place.
    void requestEdit(RawObject const* record, EditSteps const& steps);
};

} // namespace Connection
