#pragma once

#include "gui/FilmMaker/AbstractPage.h"
#include "gui/FilmMaker/EmbeddedPlayerHelper.h"

#include "Film/View.h"
#include "Playback/View.h"
#include "Timeline/View.h"

#include <Util/Scheduler.h>

#include <memory>

class CompositionProvider;
class Ui_PreviewPage;

namespace FilmMaker {

// The wizard's preview: plays the composed film in the editor's own player, borrowed for the page, and edits
// the film's length, fit-to-music switch and audio balance. The page only asks the film's owner for changes;
// the pipeline recomposes the film and rewrites the preview timeline it plays.
class PreviewPage : public AbstractPage, public Film::View, public Timeline::View, public Playback::View
{
    Q_OBJECT
public:
    explicit PreviewPage(QWidget* parent = nullptr);
    ~PreviewPage() override;

    void setFilm(Film::Object const* film);
    void setImportTimeline(Timeline::Object const* timeline);
    void setPreviewTimeline(Timeline::Object const* timeline);
    void setVideoDevice(Device::Output<Media::Video> const* output);
    void setPlayback(Playback::Object const* playback);

    // Film length in ms for a slider value, as a share of `total`.
    static long long durationForValue(long long total, int value);
    static int valueForDuration(long long total, long long duration);

public slots:
    void handlePrepareProgress(int percent);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    using Film::View::filmChanged;
    void filmChanged(Film::Object const* film, Film::Object const* before, Film::Object const* after) override;
    using Timeline::View::timelineChanged;
    void timelineChanged(
        Timeline::Object const* timeline, Timeline::Object const* before, Timeline::Object const* after) override;
    using Timeline::Details::ObjectViewBase::timelineRemoved;
    void timelineRemoved(Timeline::Object const* timeline) override;

private:
    void apply();
    void durationSliderUsed();
    void audioBalanceSliderUsed();
    void updateTotalDuration(long long ms);
    long long total() const;
    bool hasMusic() const;

    void durationValueChanged(int value);
    void audioBalanceValueChanged(int value);
    void autoAdjustToggled(bool on);

    std::unique_ptr<Ui_PreviewPage> ui;
    Device::EmbeddedPlayerHelper playerHelper;
    Vorlix::Util::Scheduler<PreviewPage> applyScheduler;
    Vorlix::Util::Scheduler<PreviewPage> durationStatScheduler;
    Vorlix::Util::Scheduler<PreviewPage> balanceStatScheduler;
    CompositionProvider* compositionProvider;
    bool updating = false;
    bool shown = false;
    Film::Object const* film = nullptr;
    Playback::Object const* playback = nullptr;
    Timeline::Object const* importTimeline = nullptr;
    Timeline::Object const* previewTimeline = nullptr;
    long long appliedDuration = 0;
    int appliedAudioBalance = 0;
};

} // namespace FilmMaker
