#pragma once

#include "FilmBaseController.h"

#include "Connection/View.h"
#include "Film/AudioAddRequest.h"
#include "Film/VideoAddRequest.h"
#include "FilmStrip/Details/ObjectViewBase.h"
#include "FilmStrip/Object.h"
#include "Media/Source.h"
#include "Media/View.h"
#include "PubSub/Subscriber.h"
#include "Timeline/Clip.h"
#include "Types/String.h"

#include <QList>
#include <QMap>
#include <QObject>

#include <memory>
#include <tuple>

namespace StaticPreview {
class ImageObject;
}
namespace Vorlix::Util {
template <class T> class Scheduler;
}

// First stage of the film maker: owns the import timeline of the user's videos and pictures (main video track)
// and music (music track). Add requests become placeholder clips whose files the media controller opens; an
// opened file replaces its placeholder by the final clip and, for pictures and videos, gets a thumbnail strip.
class FilmImport : public QObject,
                   public FilmBaseController,
                   public Connection::View<Timeline::Clip, FilmStrip::Object>,
                   public PubSub::Subscriber<Film::VideoAddRequest, Film::AudioAddRequest>
{
    Q_OBJECT
public:
    class Engine;

    // A placeholder's length until its file tells the real one.
    static constexpr long long PLACEHOLDER_DURATION = 4000;
    static constexpr int STRIP_WIDTH = 192;
    static constexpr int STRIP_HEIGHT = 108;

    explicit FilmImport(Film::Object const* film);
    ~FilmImport() override;

    Timeline::Object const* imported() const { return m_timeline; }
    QMap<Timeline::Clip const*, Engine*> const& clipEngines() const { return m_clipEngines; }
    bool isValid() const { return m_valid; }

    void notify(Film::VideoAddRequest const& request) override;
    void notify(Film::AudioAddRequest const& request) override;

    // For the engines.
    void validateTimeline();
    void addStrip(Timeline::Clip const* clip, FilmStrip::Object const* strip);
    void removeStrip(Timeline::Clip const* clip);
    void releaseClip(Timeline::Clip const* clip);
    // An edit of the import timeline, applied at once when it ends.
    Message::View<Timeline::Object>::SetterChain importEdit();
    // The engine moves from its placeholder to the final clip.
    void rekeyEngine(Timeline::Clip const* from, Timeline::Clip const* to);

signals:
    void timelineValid(bool valid);

protected:
    using TimelineView::changeRequested;
    // Clips and removals other views ask for on the import timeline.
    void changeRequested(Timeline::Object* stored, Timeline::Object* proposed) override;

private:
    void scheduledClipAdd();

    Timeline::Object* m_timeline = nullptr;
    QMap<Timeline::Clip const*, Engine*> m_clipEngines;
    QList<std::tuple<Types::String, int, Timeline::Clip::ClipType>> m_pendingClips;
    std::unique_ptr<Vorlix::Util::Scheduler<FilmImport>> m_addScheduler;
    int m_addDepth = 0;
    bool m_valid = false;
};

// The work for one import clip: its file, its final clip once the file is open, and its thumbnails.
class FilmImport::Engine : public Timeline::Details::ClipViewBase,
                           public Media::View<Media::File>,
                           public FilmStrip::Details::ObjectViewBase
{
public:
    // A new file and its placeholder clip.
    Engine(FilmImport& owner, Types::String const* path, Timeline::Clip::ClipType type);
    // Takes over a clip another view put on the import timeline; its file is opened again.
    Engine(FilmImport& owner, Timeline::Clip const* clip);
    ~Engine() override;
    Engine(Engine const&) = delete;
    Engine& operator=(Engine const&) = delete;

    Timeline::Clip const* servedClip() const { return m_servedClip; }
    Media::File const* file() const { return m_file; }
    FilmStrip::Object const* strip() const { return m_strip; }

    void requestPreview();
    void requestAdditionalPreviews();

protected:
    using ClipViewBase = Timeline::Details::ClipViewBase;
    using FileView = Media::View<Media::File>;
    using StripView = FilmStrip::Details::ObjectViewBase;
    using ClipViewBase::added;
    using ClipViewBase::changed;
    using ClipViewBase::changeRequested;
    using ClipViewBase::removed;
    using FileView::fileFailed;
    using FileView::fileOpened;
    using StripView::filmStripChanged;

    void changeRequested(Timeline::Clip* stored, Timeline::Clip* proposed) override;
    void clipRemoved(Timeline::Clip const* clip) override;
    void fileOpened(Media::File const* file) override;
    void fileFailed(Media::File const* file) override;
    void filmStripChanged(FilmStrip::Object const* strip, FilmStrip::Object const* before) override;

private:
    void dropStrip();
    FilmImport& m_owner;
    Types::String m_path;
    Types::String m_clipName;
    Timeline::Clip const* m_servedClip = nullptr;
    Media::File const* m_file = nullptr;
    FilmStrip::Object const* m_strip = nullptr;
    Media::Source<Media::Video> m_stripSource;
    std::unique_ptr<StaticPreview::ImageObject> m_preview;
};
