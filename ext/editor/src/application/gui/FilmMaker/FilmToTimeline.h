#pragma once

#include "Film/View.h"
#include "Timeline/View.h"

#include <QObject>

#include <memory>

namespace Vorlix::Util {
template <class T> class Scheduler;
}

// The film maker's last stage: turns the composed film into an ordinary editor timeline, the preview.
// Video clips get their sound as linked clips, still pictures a pan-and-zoom, music and clip sound the
// film's audio balance; what does not come from the user's material stays behind. The preview belongs to
// the model's timeline owner; this stage only asks for it and rewrites it whenever the film changes.
class FilmToTimeline : public QObject, public Timeline::View, public Film::View
{
    Q_OBJECT
public:
    FilmToTimeline(Timeline::Object const* source, Film::Object const* film);
    ~FilmToTimeline() override;
    FilmToTimeline(FilmToTimeline const&) = delete;
    FilmToTimeline& operator=(FilmToTimeline const&) = delete;

    // Null when no timeline owner took it.
    Timeline::Object const* preview() const { return m_preview; }

    // Percent for a balance of clip sound (-100) against music (+100); values beyond act as the nearest end.
    static int musicVolume(int balance);
    static int clipSoundVolume(int balance);

    void rebuild();
    void autoRebuild();

signals:
    void timelineValid(bool valid);

protected:
    using Timeline::Details::ObjectViewBase::timelineChanged;
    void timelineChanged(Timeline::Object const* timeline) override;
    using Timeline::Details::ObjectViewBase::timelineRemoved;
    void timelineRemoved(Timeline::Object const* timeline) override;
    using Timeline::Details::ClipViewBase::clipChanged;
    void clipChanged(Timeline::Clip const* clip) override;
    void audioBalanceChanged(Film::Object const* film, int balance) override;

private:
    Film::Object const* film() const;
    void applyBalance();

    std::unique_ptr<Vorlix::Util::Scheduler<FilmToTimeline>> m_scheduler;
    Timeline::Object const* m_source = nullptr;
    Timeline::Object const* m_preview = nullptr;
    Film::Object const* m_film = nullptr;
};
