#include "gui/FilmMaker/AudioPage.h"

#include "gui/FilmMaker/ThemeAudio.h"
#include "ui_AudioPage.h"

#include "Composition/Object.h"
#include "EditorCollection/CollectionID.h"
#include "EditorCollection/ItemFetcher.h"
#include "Filesystem.h"
#include "FilmMaker/AudioListDelegate.h"
#include "FilmMaker/DndFilter.h"
#include "FilmMaker/PlaybackController.h"
#include "Format.h"
#include "Import/Object.h"
#include "Media/File.h"
#include "Player/CompositionProviderRegistrator.h"
#include "Statistics/Notifications.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Translation/Translator.h"
#include "Types/String.h"
#include "imports/Registrator.h"

#include <libApplication/Application.h>
#include <libApplication/ILookAndFeelManager.h>

#include <QDir>
#include <QEvent>
#include <QPixmap>
#include <QSet>
#include <QSignalBlocker>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace FilmMaker {

using Description = SimpleAudioListModel::Description;

namespace {

class StatisticsHelper : public PubSub::Publisher<Statistics::FileAddedInFilmMakerNotification>
{
public:
    StatisticsHelper()
        : PubSub::Agent("AudioPage::StatisticsHelper")
    { }
    void musicAdded(Statistics::FilmMakerAddingMethod method, QString const& name, QString const& category)
    {
        publish(Statistics::FileAddedInFilmMakerNotification(Statistics::MusicFile, method, name, category));
    }
};

// Runs its action when a mouse button is released over the watched widget, then reports the click.
class ClickHandler : public QObject
{
public:
    ClickHandler(QObject* parent, std::function<void()> action)
        : QObject(parent)
        , action(std::move(action))
    { }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            action();
            StatisticsHelper().musicAdded(Statistics::FilmMakerMusicWindow, QString(), QString());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action;
};

QString textOf(Types::String const* text)
{
    return text ? QString(*text) : QString();
}

} // namespace

Description createDescription(Timeline::Clip const* clip)
{
    Description row;
    row.playingState = Description::Stopped;
    row.clip = clip;
    if (!clip)
        return row;
    Media::File const* file = clip->file;
    row.title = textOf(clip->name);
    row.path = file ? textOf(file->path) : QString();
    if (!row.path.isEmpty()) {
        QString const native = QDir::toNativeSeparators(row.path);
        EditorCollection::ItemFetcher<Import::Object> fetcher;
        for (Import::Object const* item :
            fetcher.fetchItems(EditorCollection::CollectionID::IMPORTS, Import::SAMPLE_MUSIC)) {
            if (QDir::toNativeSeparators(QString::fromStdString(item->location)) == native) {
                row.title = QString(Translator::translate(item->tag));
                break;
            }
        }
    }
    row.duration = file && file->isOpened && !file->isFailed ? file->length : 0;
    row.position = 0;
    row.hasAudio = !clip->broken && file && file->composition && file->composition->audio;
    return row;
}

// ---------------------------------------------------------------------------------------------
// AudioPage

AudioPage::AudioPage(QWidget* parent)
    : AbstractPage(parent)
    , ui(std::make_unique<Ui_AudioPage>())
    , playbackController(std::make_unique<PlaybackController>())
{
    ui->setupUi(this);
    ui->themedStackedWidget->setCurrentWidget(ui->loaderPage);

    themeImpl = std::make_unique<ThemeAudioImpl>(*this);
    addedImpl = std::make_unique<AddedAudioImpl>(*this);

    connect(ui->addAudioButton, &QToolButton::clicked, this, [this] { addMusic(); });
    ui->invitation->installEventFilter(new ClickHandler(this, [this] { addMusic(); }));

    ui->stackedWidget->setCurrentWidget(ui->invitationPage);
    ui->stackedWidget->setAcceptDrops(true);
    QStringList const patterns = Filesystem::musicExtensions();
    auto* dropFilter = new DndFilter(QSet<QString>(patterns.begin(), patterns.end()), this);
    connect(dropFilter, &DndFilter::dropped, addedImpl.get(),
        [this](QStringList const& paths) { addedImpl->addFiles(paths); });
    ui->stackedWidget->installEventFilter(dropFilter);
    ui->audioListView->installEventFilter(dropFilter);

    connect(playbackController.get(), &PlaybackController::playbackTimeChanged, this,
        [this](Timeline::Clip const* clip, long long position, long long end) {
            itemPlaybackChanged(clip, position, end);
        });
    connect(playbackController.get(), &PlaybackController::stopped, this,
        [this](Timeline::Clip const* clip) { itemPlaybackStopped(clip); });

    CompositionProviderRegistrator(playbackController.get(), false);
}

AudioPage::~AudioPage()
{
    // The lists go before the controller that plays their tracks.
    addedImpl.reset();
    themeImpl.reset();
}

void AudioPage::setTimeline(Timeline::Object const* timeline)
{
    addedImpl->observeTimeline(timeline);
}

void AudioPage::setDndInvitationPixmapPath(QString const& path)
{
    invitationPath = path;
    updateInvitation();
}

void AudioPage::setLoaderGifPath(QString const& path)
{
    loader.setFileName(path);
    ui->loader->setMovie(&loader);
    loader.start();
}

void AudioPage::addMusic()
{
    playbackController->stop();
    addedImpl->addFiles(Filesystem::openFiles(2));
}

void AudioPage::handleIndex(QModelIndex const& index, SimpleAudioListModel* model, QVector<int> const& roles)
{
    if (!model || index.model() != model)
        return;
    int const row = index.row();
    for (int const role : roles) {
        if (row < 0 || row >= int(model->items.size()))
            return;
        // A copy: the reactions below may write the row.
        Description const item = model->items[std::size_t(row)];
        switch (role) {
        case SimpleAudioListModel::PositionRole:
            playbackController->setPlayingPosition(item.position);
            break;
        case SimpleAudioListModel::ThrowOverRole:
            playbackController->stop();
            addedImpl->addFiles({item.path});
            StatisticsHelper().musicAdded(
                Statistics::FilmMakerSample, item.clip ? textOf(item.clip->name) : QString(), item.category);
            break;
        case SimpleAudioListModel::PlayingStateRole:
            if (item.playingState == Description::PlayRequested) {
                playbackController->stop();
                playingModel = model;
                playbackController->play(item.clip, item.position);
            } else if (item.playingState == Description::StopRequested) {
                playbackController->stop();
            }
            break;
        default:
            break;
        }
    }
}

void AudioPage::itemPlaybackChanged(Timeline::Clip const* clip, long long position, long long duration)
{
    if (!playingModel)
        return;
    auto const& items = playingModel->items;
    auto const found
        = std::find_if(items.begin(), items.end(), [clip](Description const& item) { return item.clip == clip; });
    if (found == items.end())
        return;
    QModelIndex const index = playingModel->index(int(found - items.begin()));
    if (position == duration) {
        playingModel->setData(index, int(Description::Stopped), SimpleAudioListModel::PlayingStateRole);
        playingModel->setData(index, 0LL, SimpleAudioListModel::PositionRole);
        return;
    }
    playingModel->setData(index, int(Description::Playing), SimpleAudioListModel::PlayingStateRole);
    playingModel->setData(index, qlonglong(duration), SimpleAudioListModel::DurationRole);
    playingModel->setData(index, qlonglong(position), SimpleAudioListModel::PositionRole);
}

void AudioPage::itemPlaybackStopped(Timeline::Clip const* clip)
{
    if (!clip || !playingModel)
        return;
    QSignalBlocker const blocker(playbackController.get());
    auto const& items = playingModel->items;
    auto const found
        = std::find_if(items.begin(), items.end(), [clip](Description const& item) { return item.clip == clip; });
    if (found == items.end())
        return;
    playingModel->setData(playingModel->index(int(found - items.begin())), int(Description::Stopped),
        SimpleAudioListModel::PlayingStateRole);
}

void AudioPage::updateInvitation()
{
    if (invitationPath.isEmpty()) {
        ui->invitation->setPixmap(QPixmap());
        return;
    }
    auto const lookAndFeel = Vorlix::App::Application::GetLookAndFeel();
    QString const language = QString::fromStdString(
        lookAndFeel ? lookAndFeel->GetLocale() : std::string(Vorlix::App::ILookAndFeelManager::English));
    QString const path = invitationPath.contains(QLatin1Char('%')) ? invitationPath.arg(language) : invitationPath;
    ui->invitation->setPixmap(QPixmap(path));
}

void AudioPage::showEvent(QShowEvent* event)
{
    emit durationTextChangeRequested(addedImpl->totalDuration());
    AbstractPage::showEvent(event);
}

void AudioPage::hideEvent(QHideEvent* event)
{
    playbackController->stop();
    AbstractPage::hideEvent(event);
}

void AudioPage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        updateInvitation();
    }
    AbstractPage::changeEvent(event);
}

// ---------------------------------------------------------------------------------------------
// AudioPage::AddedAudioImpl

AudioPage::AddedAudioImpl::AddedAudioImpl(AudioPage& page)
    : PubSub::Agent("AddedAudioImpl")
    , page(page)
    , list(new SimpleAudioListModel(this))
{
    connect(list, &QAbstractItemModel::dataChanged, this,
        [this](QModelIndex const& topLeft, QModelIndex const&, QVector<int> const& roles) {
            this->page.handleIndex(topLeft, list, roles);
        });
    auto const switchPage = [this] {
        Ui_AudioPage& form = this->page.form();
        form.stackedWidget->setCurrentWidget(list->rowCount() == 0 ? form.invitationPage : form.listPage);
    };
    connect(list, &QAbstractItemModel::rowsInserted, this, switchPage);
    connect(list, &QAbstractItemModel::rowsRemoved, this, switchPage);
    connect(list, &QAbstractItemModel::rowsAboutToBeRemoved, this,
        [this](QModelIndex const&, int first, int) { rowsAboutToGo(first); });
    connect(list, &QAbstractItemModel::rowsInserted, this, [this](QModelIndex const&, int first, int last) {
        for (int row = first; row <= last; ++row)
            this->page.form().audioListView->openPersistentEditor(list->index(row));
    });
    QListView* view = page.form().audioListView;
    view->setModel(list);
    view->setItemDelegate(new AudioListDelegate(new PlaybackWidgetFactory(), view));
}

AudioPage::AddedAudioImpl::~AddedAudioImpl()
{
    list->disconnect(this);
    // Closes the item widgets while their delegate lives.
    page.form().audioListView->setModel(nullptr);
    Timeline::Object const* timeline = observed;
    observed = nullptr;
    if (timeline)
        Timeline::Details::ObjectViewBase::forget(timeline);
}

void AudioPage::AddedAudioImpl::observeTimeline(Timeline::Object const* timeline)
{
    if (timeline == observed)
        return;
    Timeline::Object const* previous = observed;
    observed = nullptr;
    if (previous)
        Timeline::Details::ObjectViewBase::forget(previous);
    observed = timeline;
    if (timeline)
        Timeline::Details::ObjectViewBase::observe(timeline);
}

void AudioPage::AddedAudioImpl::addFiles(QStringList const& paths)
{
    if (!observed)
        return;
    for (QString const& path : paths) {
        Types::String const text(path);
        PubSub::Publisher<Film::AudioAddRequest>::publish(Film::AudioAddRequest(observed, &text));
    }
}

QString AudioPage::AddedAudioImpl::totalDuration() const
{
    long long total = 0;
    if (observed) {
        for (Timeline::Clip const* clip : observed->clipsAt(TrackTypes::Music)) {
            Media::File const* file = clip->file;
            if (!file || !file->isOpened || file->isFailed)
                continue;
            total += observed->clips.at(clip).duration;
        }
    }
    // Hours go on past a day: music can be longer than that.
    return Format::formatFull(total, false);
}

int AudioPage::AddedAudioImpl::rowOf(Timeline::Clip const* clip) const
{
    auto const& items = list->items;
    auto const found
        = std::find_if(items.begin(), items.end(), [clip](Description const& item) { return item.clip == clip; });
    return found == items.end() ? -1 : int(found - items.begin());
}

void AudioPage::AddedAudioImpl::clipAdded(Timeline::Clip const* clip)
{
    ClipViewBase::clipAdded(clip);
    if (!observed)
        return;
    auto const timing = observed->clips.find(clip);
    if (timing == observed->clips.end() || timing->second.track != TrackTypes::Music)
        return;
    list->addItem(createDescription(clip));
    std::vector<Timeline::Clip const*> order;
    for (auto const& entry : observed->trackTiming(TrackTypes::Music))
        order.push_back(entry.second);
    auto const positionOf = [&order](Timeline::Clip const* c) {
        auto const found = std::find(order.begin(), order.end(), c);
        return found == order.end() ? -1 : int(found - order.begin());
    };
    list->arrangeItems(
        [&positionOf](Description const& a, Description const& b) { return positionOf(a.clip) < positionOf(b.clip); });
}

void AudioPage::AddedAudioImpl::clipRemoved(Timeline::Clip const* clip)
{
    ClipViewBase::clipRemoved(clip);
    if (updating)
        return;
    updating = true;
    int const row = rowOf(clip);
    if (row >= 0)
        list->removeRows(row, 1);
    updating = false;
}

void AudioPage::AddedAudioImpl::clipChanged(Timeline::Clip const* clip, Timeline::Clip const* previous)
{
    ClipViewBase::clipChanged(clip, previous);
    int const row = rowOf(clip);
    if (row >= 0)
        list->changeItem(createDescription(clip), row);
}

void AudioPage::AddedAudioImpl::timelineChanged(
    Timeline::Object const* timeline, Timeline::Object const* before, Timeline::Object const* after)
{
    Timeline::View::timelineChanged(timeline, before, after);
    emit page.durationTextChangeRequested(totalDuration());
}

void AudioPage::AddedAudioImpl::rowsAboutToGo(int first)
{
    if (updating || first < 0 || first >= int(list->items.size()))
        return;
    updating = true;
    Description const item = list->items[std::size_t(first)];
    if (item.playingState == Description::Playing || item.playingState == Description::PlayRequested)
        page.playback().stop();
    if (observed && item.clip && observed->clips.count(item.clip)) {
        auto edit = timelineChange(observed);
        edit->clips.erase(item.clip);
    }
    updating = false;
}

} // namespace FilmMaker
