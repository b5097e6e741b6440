#pragma once

#include "Player/PlayerControlPanel.h"

#include "Composition/MarkerView.h"
#include "Composition/RangeView.h"
#include "Composition/View.h"
#include "Connection/View.h"
#include "Media/Video.h"
#include "Playback/View.h"

class VTimelineSlider;

// Keeps the preview's own video format in the played composition's set of requested formats, sized
// to fit the composition's picture into an 800 x 600 box.
class PlayerControlPanel::VideoDownScaler : public Composition::View
{
public:
    VideoDownScaler();
    ~VideoDownScaler() override;

    // Takes the preview video out of the previous composition and requests it from the new one.
    void setComposition(Composition::Object const* composition);
    Composition::Object const* composition() const { return m_composition; }
    Media::Video const* video() const { return &m_video; }

    void prepareComposition();
    void rescaleVideo();

protected:
    using Composition::View::videoChanged;
    void videoChanged(Composition::Object const* composition) override;
    using Composition::CompositionView::compositionRemoved;
    void compositionRemoved(Composition::Object const* composition) override;

private:
    Media::Video m_video;
    Composition::Object const* m_composition = nullptr;
};

// Follows the playback's bound range: keeps the slider's thumbs inside it and links the position
// marker to it, so that the marker controller keeps the position inside the range.
class PlayerControlPanel::PlaybackBounder : public Playback::View,
                                            public Composition::RangeView,
                                            public Connection::View<Composition::Marker, Composition::Range>
{
public:
    PlaybackBounder(Playback::Object const* playback, VTimelineSlider* slider);
    ~PlaybackBounder() override;

protected:
    using Playback::View::playbackChanged;
    void playbackChanged(
        Playback::Object const* playback, Playback::Object const* before, Playback::Object const* after) override;
    using Composition::RangeView::rangeAdded;
    using Composition::RangeView::rangeChanged;
    using Composition::RangeView::rangeRemoved;
    void rangeAdded(Composition::Range const* range) override;
    void rangeChanged(
        Composition::Range const* range, Composition::Range const* before, Composition::Range const* after) override;
    void rangeRemoved(Composition::Range const* range) override;

private:
    using Links = Connection::View<Composition::Marker, Composition::Range>;

    Playback::Object const* m_playback;
    VTimelineSlider* m_slider;
};
