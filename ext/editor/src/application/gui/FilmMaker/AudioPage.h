#pragma once

#include "gui/FilmMaker/AbstractPage.h"

#include "Film/AudioAddRequest.h"
#include "FilmMaker/SimpleAudioListModel.h"
#include "PubSub/Publisher.h"
#include "Timeline/View.h"

#include <QModelIndex>
#include <QMovie>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class Ui_AudioPage;
class QEvent;
class QHideEvent;
class QShowEvent;

namespace Timeline {
class Clip;
class Object;
} // namespace Timeline

namespace FilmMaker {

class PlaybackController;

// The wizard's music step: theme tracks on the left, the film's music (the music track of the working
// timeline) on the right. Additions go out as requests; the list follows the timeline.
class AudioPage : public AbstractPage
{
    Q_OBJECT
    Q_PROPERTY(QString dndInvitationPixmapPath READ dndInvitationPixmapPath WRITE setDndInvitationPixmapPath)
    Q_PROPERTY(QString loaderGifPath READ loaderGifPath WRITE setLoaderGifPath)
public:
    class AddedAudioImpl;
    class ThemeAudioImpl;

    explicit AudioPage(QWidget* parent = nullptr);
    ~AudioPage() override;

    void setTimeline(Timeline::Object const* timeline) override;

    QString dndInvitationPixmapPath() const { return invitationPath; }
    void setDndInvitationPixmapPath(QString const& path);
    QString loaderGifPath() const { return loader.fileName(); }
    void setLoaderGifPath(QString const& path);

    // A changed row of any of the page's lists.
    void handleIndex(QModelIndex const& index, SimpleAudioListModel* model, QVector<int> const& roles);
    void itemPlaybackChanged(Timeline::Clip const* clip, long long position, long long duration);
    void itemPlaybackStopped(Timeline::Clip const* clip);
    void updateInvitation();

    // For the page's parts.
    Ui_AudioPage& form() const { return *ui; }
    PlaybackController& playback() const { return *playbackController; }
    SimpleAudioListModel const* playingListModel() const { return playingModel; }
    AddedAudioImpl& addedAudio() const { return *addedImpl; }
    ThemeAudioImpl& themeAudio() const { return *themeImpl; }

signals:
    void durationTextChangeRequested(QString const& text);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void addMusic();

    std::unique_ptr<Ui_AudioPage> ui;
    std::unique_ptr<PlaybackController> playbackController;
    QString invitationPath;
    QMovie loader;
    std::unique_ptr<ThemeAudioImpl> themeImpl;
    std::unique_ptr<AddedAudioImpl> addedImpl;
    // The list of the track last asked to play.
    SimpleAudioListModel* playingModel = nullptr;
};

// The right half: mirrors the music track of the observed timeline into its list and asks for additions and
// removals on the bus.
class AudioPage::AddedAudioImpl : public QObject, public Timeline::View, public PubSub::Publisher<Film::AudioAddRequest>
{
public:
    explicit AddedAudioImpl(AudioPage& page);
    ~AddedAudioImpl() override;

    // One request per path, in order.
    void addFiles(QStringList const& paths);
    QString totalDuration() const;
    void observeTimeline(Timeline::Object const* timeline);

    SimpleAudioListModel* model() const { return list; }
    Timeline::Object const* timeline() const { return observed; }

protected:
    using ClipViewBase = Timeline::Details::ClipViewBase;
    using ClipViewBase::clipAdded;
    using ClipViewBase::clipChanged;
    using ClipViewBase::clipRemoved;
    using Timeline::View::timelineChanged;
    void clipAdded(Timeline::Clip const* clip) override;
    void clipRemoved(Timeline::Clip const* clip) override;
    void clipChanged(Timeline::Clip const* clip, Timeline::Clip const* previous) override;
    void timelineChanged(
        Timeline::Object const* timeline, Timeline::Object const* before, Timeline::Object const* after) override;

private:
    // The user removes a row through its item widget.
    void rowsAboutToGo(int first);
    int rowOf(Timeline::Clip const* clip) const;

    AudioPage& page;
    SimpleAudioListModel* list;
    Timeline::Object const* observed = nullptr;
    // Raised while a removal runs, so that it is not echoed back.
    bool updating = false;
};

// A list row for a clip, for both halves of the page.
SimpleAudioListModel::Description createDescription(Timeline::Clip const* clip);

} // namespace FilmMaker
