#include "Composition/CompositionView.h"
#include "Composition/MarkerView.h"
#include "Composition/RangeView.h"

#include "Composition/RangeChanges.h"
#include "PubSub/Subscriber.h"

#include <functional>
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

void RangeView::added(Composition::Range const* range)
{
    ++m_tableEdits;
    Details::RangeViewBase::added(range);
}

void RangeView::removed(Composition::Range const* range)
{
    ++m_tableEdits;
    Details::RangeViewBase::removed(range);
}

void RangeView::rangesChanged(RangeChanges const& message)
{
    if (message.owner == static_cast<Message::View<Composition::Range> const*>(this))
        return;
    // The list comes in address order, as the table keeps its ranges: one walk of both finds the observed ones.
    Table const& known = knownObjects();
    auto at = known.begin();
    std::less<Composition::Range const*> const less;
    for (RangeChanges::Change const* const change : message.changes) {
        Composition::Range const* const range = change->range;
        // Most steps are one entry on; a far one is searched for.
        for (int steps = 0; at != known.end() && less(at->first, range); ++steps) {
            if (steps == 4) {
                at = known.lower_bound(range);
                break;
            }
            ++at;
        }
        // None of the rest is known: their addresses are higher still.
        if (at == known.end())
            return;
        if (at->first != range || at->second.owned)
            continue;
        // The hooks of an observed range's change, in their order.
        unsigned long const edits = m_tableEdits;
        changed(range, &change->before, range);
        changed(range, &change->before);
        changed(range);
        changed();
        // A hook that made the view observe or forget ranges may have taken the entry away: found again.
        if (m_tableEdits != edits)
            at = known.upper_bound(range);
        else
            ++at;
    }
}

} // namespace Composition
