#pragma once

#include "Composition/BaseController.h"
#include "Composition/Marker.h"
#include "Composition/MarkerView.h"
#include "Composition/Range.h"
#include "Composition/RangeView.h"
#include "Connection/View.h"

#include <map>
#include <string>

namespace Composition {

// Owner of every marker. A marker stays inside its composition's main range and inside the range it
// is linked to (the latest link wins).
class BaseController::MarkerController : public Composition::MarkerView,
                                         public Composition::RangeView,
                                         public Connection::View<Composition::Marker, Composition::Range>
{
public:
    using Links = Connection::View<Composition::Marker, Composition::Range>;

    explicit MarkerController(std::string const& agentName);
    ~MarkerController() override;

    // max(min(position, to), from): the upper bound first, so a range that ends before it starts gives from.
    static long long clamp(long long position, Composition::Range const& range);

    std::map<Composition::Range const*, Composition::Marker const*> markerOfRange;
    std::map<Composition::Marker const*, Composition::Range const*> rangeOfMarker;

protected:
    using MarkerView::addRequested;
    using MarkerView::changeRequested;
    using MarkerView::removeRequested;
    void addRequested(Composition::Marker* marker) override;
    void changeRequested(Composition::Marker* stored, Composition::Marker* requested) override;
    void removeRequested(Composition::Marker* marker) override;

    using Links::connectionAdded;
    using Links::connectionRemoved;
    void connectionAdded(Composition::Marker const* marker, Composition::Range const* range) override;
    void connectionRemoved(Composition::Marker const* marker, Composition::Range const* range) override;

    using RangeView::rangeChanged;
    void rangeChanged(Composition::Range const* range) override;

private:
    // The position clamped against the main range of `composition` (when it has one), then `linked`.
    static long long clamped(
        long long position, Composition::Object const* composition, Composition::Range const* linked);
};

} // namespace Composition
