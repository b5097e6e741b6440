#pragma once

#include "Connection/Changes.h"
#include "Connection/RawObject.h"
#include "Message/View.h"

#include <optional>

namespace Connection {

class RawView;

// One open edit of a link view's record. It keeps the link steps it is given and, when it ends, asks the record's
// owner to carry them out in place, so that an edit costs what it touches. Reaching into the record itself turns it
// into a setter chain on a whole copy, with the steps so far applied to it. The first edit of a view adds its own
// record: its steps go straight into that record.
class Edit
{
public:
    using SetterChain = Message::View<RawObject>::SetterChain;

    // An edit of `record`, the view's own; `adding` for the view's first edit.
    Edit(RawView* view, RawObject* record, bool adding);
    Edit(Edit&& other);
    Edit(Edit const&) = delete;
    Edit& operator=(Edit const&) = delete;
    Edit& operator=(Edit&&) = delete;
    // Handler exceptions reach the caller, unless the edit ends while another exception unwinds.
    ~Edit() noexcept(false);

    void addLink(void const* source, void const* target);
    void removeLink(void const* source, void const* target);
    void addSource(void const* source);
    void removeSource(void const* source);

    // The edited record, as a setter chain's.
    RawObject* operator->() { return edited(); }
    RawObject& operator*() { return *edited(); }
    RawObject* edited();

private:
    void step(EditStep::Kind kind, void const* source, void const* target);
    void commit();

    RawView* m_view;
    RawObject* m_record;
    std::optional<SetterChain> m_chain;
    EditSteps m_steps;
    bool m_active;
    int m_uncaught;
};

// Carries out one step on a record.
void applyStep(RawObject& record, EditStep const& step);

} // namespace Connection
