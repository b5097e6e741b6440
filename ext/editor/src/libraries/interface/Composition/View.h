#pragma once

#include "Composition/CompositionView.h"
#include "Composition/MarkerView.h"
#include "Composition/RangeView.h"
#include "Media/View.h"

#include <map>

namespace Composition {

// The view of compositions that follows their markers, ranges and media settings, and reports
// per composition when its current marker, range, video or audio setting was replaced or changed.
// It replaces the generic three-pointer hook of all five bases, so their prefixed three-pointer
// hooks never run here.
class View : public CompositionView,
             public MarkerView,
             public RangeView,
             public Media::View<Media::Video>,
             public Media::View<Media::Audio>
{
public:
    View();
    ~View() override;

protected:
    using CompositionView::changed;
    using MarkerView::changed;
    using RangeView::changed;
    using Media::View<Media::Video>::changed;
    using Media::View<Media::Audio>::changed;
    void changed(Composition::Object const* composition, Composition::Object const* before,
        Composition::Object const* after) override;
    void changed(Composition::Marker const* marker, Composition::Marker const* before,
        Composition::Marker const* after) override;
    void changed(
        Composition::Range const* range, Composition::Range const* before, Composition::Range const* after) override;
    void changed(Media::Video const* video, Media::Video const* before, Media::Video const* after) override;
    void changed(Media::Audio const* audio, Media::Audio const* before, Media::Audio const* after) override;

    using MarkerView::markerChanged;
    using RangeView::rangeChanged;
    using Media::View<Media::Video>::videoChanged;
    using Media::View<Media::Audio>::audioChanged;
    // Defaults call the argument-less hooks of the child bases.
    virtual void markerChanged(Composition::Object const* composition);
    virtual void rangeChanged(Composition::Object const* composition);
    virtual void videoChanged(Composition::Object const* composition);
    virtual void audioChanged(Composition::Object const* composition);

    // Set by a view that needs of the ranges only each composition's main one: observing every range would cost
    // each changed range one more hook that does nothing.
    bool m_followsMainRangeOnly = false;

    std::map<Composition::Marker const*, Composition::Object const*> m_markerParents;
    std::map<Composition::Range const*, Composition::Object const*> m_rangeParents;
    // How many known compositions have each range as their current one: a change of any other range, as most are,
    // concerns no composition's current range and is let pass without looking up its parent.
    std::map<Composition::Range const*, int> m_currentRanges;
    std::map<Media::Video const*, Composition::Object const*> m_videoParents;
    std::map<Media::Audio const*, Composition::Object const*> m_audioParents;
};

} // namespace Composition
