#pragma once

#include "Composition/View.h"

#include <map>
#include <memory>
#include <string>

namespace Composition {

class Object;

// Owner of every composition requested on the bus. Completes each one so the engine can rely on its
// shape: output video and audio settings when the requester gave none, a fresh main range and a marker.
// Owns the markers of all compositions through its marker controller, which keeps each marker inside its
// composition's main range and inside the range it is linked to.
class BaseController : public Composition::View
{
public:
    template <class T> class Holder;
    class MarkerHolder;
    class MarkerController;

    BaseController();
    ~BaseController() override;

    MarkerController& markerController() const { return *m_markerController; }

protected:
    using CompositionView::addRequested;
    using CompositionView::removeRequested;
    void addRequested(Composition::Object* composition) override;
    void removeRequested(Composition::Object* composition) override;

    std::map<Composition::Object const*, std::shared_ptr<Holder<Media::Audio>>> audioHolders;
    std::map<Composition::Object const*, std::shared_ptr<Holder<Media::Video>>> videoHolders;
    std::map<Composition::Object const*, std::shared_ptr<Holder<Composition::Range>>> rangeHolders;
    std::map<Composition::Object const*, std::shared_ptr<MarkerHolder>> markerHolders;

private:
    std::unique_ptr<MarkerController> m_markerController;
};

} // namespace Composition
