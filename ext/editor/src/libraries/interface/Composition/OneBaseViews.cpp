#include "Composition/CompositionView.h"
#include "Composition/MarkerView.h"
#include "Composition/RangeView.h"

#include "Composition/RangeChanges.h"
#include "PubSub/Subscriber.h"

#include <typeinfo>

namespace Composition {

CompositionView::CompositionView() = default;
CompositionView::~CompositionView() = default;

MarkerView::MarkerView() = default;
MarkerView::~MarkerView() = default;

// Of all ranges: the changes of several are routed to no single one of them.
class RangeView::Changes : public PubSub::Subscriber<RangeChanges>
{
public:
    explicit Changes(RangeView& view)
        : PubSub::Agent(static_cast<PubSub::Agent const&>(view), PubSub::Agent::serving)
        , m_view(view)
    {
        subscribeAll(typeid(Composition::Range).name());
    }
    ~Changes() override { unsubscribeAll(typeid(Composition::Range).name()); }
    void notify(RangeChanges const& message) override { m_view.rangesChanged(message); }

private:
    RangeView& m_view;
};

RangeView::RangeView()
    : m_changes(std::make_unique<Changes>(*this))
{ }

RangeView::~RangeView() = default;

void RangeView::rangesChanged(RangeChanges const& message)
{
    if (message.owner == static_cast<Message::View<Composition::Range> const*>(this))
        return;
    // Looked up again for each: a hook may make the view observe or forget ranges.
    Table const& known = knownObjects();
    for (RangeChanges::Change const& change : message.changes) {
        if (known.empty())
            return;
        auto const entry = known.find(change.range);
        if (entry == known.end() || entry->second.owned)
            continue;
        // The hooks of an observed range's change, in their order.
        Composition::Range const* const range = change.range;
        changed(range, &change.before, range);
        changed(range, &change.before);
        changed(range);
        changed();
    }
}

} // namespace Composition
