#pragma once

#include "Composition/BaseController.h"
#include "Composition/MarkerView.h"
#include "Composition/Range.h"
#include "Media/Audio.h"
#include "Media/Video.h"
#include "Message/View.h"

#include <memory>
#include <string>

namespace Composition {

// Owns one default object of T for a composition: adds it on construction, removes it on destruction.
template <class T> class BaseController::Holder : public Message::View<T>
{
public:
    explicit Holder(std::string const& agentName)
        : PubSub::Agent(agentName)
        , m_object(std::make_unique<T>())
    {
        this->doAdd(m_object.get(), true);
    }

    ~Holder() override
    {
        if (this->knows(m_object.get()))
            this->doRemove(m_object.get());
    }

    T* object() const { return m_object.get(); }

private:
    std::unique_ptr<T> m_object;
};

// Follows the marker of one composition. The marker controller owns the marker on the bus; the holder
// keeps the memory and frees it once the marker's removal was requested.
class BaseController::MarkerHolder : public Composition::MarkerView
{
public:
    explicit MarkerHolder(std::string const& agentName);
    ~MarkerHolder() override;

    // The followed marker moves into `composition`, keeping its position and user flag.
    void useComposition(Composition::Object const* composition);
    Composition::Marker* marker() const { return m_marker.get(); }

private:
    std::unique_ptr<Composition::Marker> m_marker;
};

extern template class BaseController::Holder<Media::Audio>;
extern template class BaseController::Holder<Media::Video>;
extern template class BaseController::Holder<Composition::Range>;

} // namespace Composition
