#include "gui/FilmMaker/ThemeAudio.h"

#include "ui_AudioPage.h"

#include "EditorCollection/CollectionID.h"
#include "EditorCollection/ItemFetcher.h"
#include "FilmMaker/AudioThemeHeader.h"
#include "FilmMaker/PlaybackController.h"
#include "Import/Object.h"
#include "Media/File.h"
#include "Settings.h"
#include "Timeline/Clip.h"
#include "Translation/Translator.h"
#include "imports/Registrator.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace FilmMaker {

// ---------------------------------------------------------------------------------------------
// AudioThemeHeaderFactory

AudioThemeHeaderFactory::AudioThemeHeaderFactory(SimpleAudioListModel* model)
    : model(model)
{ }

AbstractItemWidget* AudioThemeHeaderFactory::createItemWidget(QWidget* parent)
{
    return new AudioThemeHeader(model, parent);
}

// ---------------------------------------------------------------------------------------------
// AudioPage::ThemeAudioImpl

QStringList const& AudioPage::ThemeAudioImpl::categoryKeys()
{
    static QStringList const keys {"CATEGORY_TRAVEL", "CATEGORY_FAMILY", "CATEGORY_ACTION", "CATEGORY_ROMANCE"};
    return keys;
}

AudioPage::ThemeAudioImpl::ThemeAudioImpl(AudioPage& page)
    : PubSub::Agent("ThemeAudioImpl")
    , page(page)
{
    connect(page.form().themeListView, &QListView::clicked, this,
        [this](QModelIndex const& index) { categoryClicked(index); });
    loadAudioSamples();
}

AudioPage::ThemeAudioImpl::~ThemeAudioImpl()
{
    // Files that leave with their engines build nothing any more.
    loaded = true;
    engines.clear();
    QListView* view = page.form().themeListView;
    // The header widgets close while their delegates live.
    view->setModel(nullptr);
    for (int row = 0; row < categoryKeys().size(); ++row)
        view->setItemDelegateForRow(row, nullptr);
}

SimpleAudioListModel* AudioPage::ThemeAudioImpl::listOf(QString const& key) const
{
    auto const found = lists.find(key);
    return found == lists.end() ? nullptr : found->second;
}

void AudioPage::ThemeAudioImpl::loadAudioSamples()
{
    EditorCollection::ItemFetcher<Import::Object> fetcher;
    std::vector<Import::Object const*> items;
    for (Import::Object const* item :
        fetcher.fetchItems(EditorCollection::CollectionID::IMPORTS, Import::SAMPLE_MUSIC)) {
        // Only the four themes have a place in the list: an item of another (or no) theme is neither
        // waited for nor listed.
        if (categoryKeys().contains(QString::fromStdString(item->category)))
            items.push_back(item);
    }

    QString const folder = Settings::downloadableResourcesPath() + Settings::stockMusicPath();
    QSet<QString> present;
    for (QFileInfo const& entry : QDir(folder).entryInfoList(QDir::Files, QDir::Unsorted))
        present.insert(QDir::toNativeSeparators(entry.absoluteFilePath()));

    std::vector<Import::Object const*> kept;
    bool waiting = false;
    for (Import::Object const* item : items) {
        QString const expected = QDir::toNativeSeparators(QString::fromStdString(item->location));
        if (present.contains(expected)) {
            kept.push_back(item);
            continue;
        }
        // A download that failed will not bring its file; the others are still to come.
        if (fetcher.statusOf(item) & EditorCollection::DownloadFailed)
            continue;
        waiting = true;
    }
    if (waiting) {
        QTimer::singleShot(RETRY_INTERVAL_MS, Qt::CoarseTimer, this, [this] { loadAudioSamples(); });
        return;
    }

    QListView* view = page.form().themeListView;
    view->setItemDelegate(nullptr);
    for (int row = 0; row < categoryKeys().size(); ++row) {
        QString const& key = categoryKeys()[row];
        auto* list = new SimpleAudioListModel(this);
        connect(list, &QAbstractItemModel::dataChanged, this,
            [this, list](QModelIndex const& topLeft, QModelIndex const&, QVector<int> const& roles) {
                this->page.handleIndex(topLeft, list, roles);
            });
        lists[key] = list;
        view->setItemDelegateForRow(row, new AudioListDelegate(new AudioThemeHeaderFactory(list), this));
    }
    view->setModel(&categories);
    for (QString const& key : categoryKeys()) {
        auto* row = new QStandardItem(QString(Translator::translate(key.toStdString())));
        row->setData(false, SimpleAudioListModel::ExpandedRole);
        categories.appendRow(row);
    }
    for (int row = 0; row < categories.rowCount(); ++row)
        view->openPersistentEditor(categories.index(row, 0));

    // A file may report back while it is being observed; the list waits for all of them.
    creating = true;
    for (Import::Object const* item : kept) {
        engines.push_back(std::make_unique<FileEngine>(item));
        FileView::fileObserve(engines.back()->file());
    }
    creating = false;
    // Nothing to open (no theme items, or none that will come): the headers show at once.
    filesSettled();
}

void AudioPage::ThemeAudioImpl::fileOpened(Media::File const*)
{
    filesSettled();
}

void AudioPage::ThemeAudioImpl::fileFailed(Media::File const*)
{
    filesSettled();
}

void AudioPage::ThemeAudioImpl::filesSettled()
{
    if (loaded || creating)
        return;
    for (auto const& engine : engines) {
        if (engine->file() && engine->file()->isOpening)
            return;
    }
    loadInModel();
}

void AudioPage::ThemeAudioImpl::loadInModel()
{
    loaded = true;
    for (auto const& engine : engines) {
        if (engine->file() && FileView::knows(engine->file()))
            FileView::forget(engine->file());
        // Keys other than the four categories have no place in the list.
        if (SimpleAudioListModel* list = listOf(QString::fromStdString(engine->item()->category)))
            list->addItem(engine->description());
    }
    Ui_AudioPage& form = page.form();
    form.themedStackedWidget->setCurrentWidget(form.themeListPage);
    if (categories.rowCount() > 0)
        categories.item(0)->setData(true, SimpleAudioListModel::ExpandedRole);
    updateListViewHeight();
    form.themeListView->scrollToTop();
}

void AudioPage::ThemeAudioImpl::updateListViewHeight()
{
    QListView* view = page.form().themeListView;
    int height = 0;
    for (int row = 0; row < categories.rowCount(); ++row)
        height += view->sizeHintForRow(row);
    view->setFixedHeight(height);
}

void AudioPage::ThemeAudioImpl::categoryClicked(QModelIndex const& index)
{
    if (!index.isValid() || index.model() != &categories)
        return;
    if (page.playingListModel() != page.addedAudio().model())
        page.playback().stop();
    for (int row = 0; row < categories.rowCount(); ++row) {
        QStandardItem* item = categories.item(row);
        bool const expanded = row == index.row() ? !item->data(SimpleAudioListModel::ExpandedRole).toBool() : false;
        if (item->data(SimpleAudioListModel::ExpandedRole).toBool() != expanded)
            item->setData(expanded, SimpleAudioListModel::ExpandedRole);
    }
    updateListViewHeight();
}

// ---------------------------------------------------------------------------------------------
// AudioPage::ThemeAudioImpl::FileEngine

AudioPage::ThemeAudioImpl::FileEngine::FileEngine(Import::Object const* item)
    : PubSub::Agent("FileEngine")
    , themeItem(item)
    , path(QString::fromStdString(item->location))
{
    auto* file = new Media::File();
    file->path = &path;
    file->isOpening = true;
    file->isFailed = false;
    mediaFile = file;
    Media::View<Media::File>::doAdd(file, false);
}

AudioPage::ThemeAudioImpl::FileEngine::~FileEngine()
{
    if (Timeline::Clip const* clip = trackClip) {
        trackClip = nullptr;
        if (ClipViewBase::knows(clip)) {
            // Announced while the clip can still be read, then freed.
            Timeline::Clip* stored = ClipViewBase::ownedPointer(clip);
            ClipViewBase::doRemove(clip);
            if (stored && !ClipViewBase::holdsAdopted(clip))
                delete stored;
        }
    }
    if (mediaFile && Media::View<Media::File>::knows(mediaFile))
        Media::View<Media::File>::doRemove(mediaFile);
    mediaFile = nullptr;
}

SimpleAudioListModel::Description AudioPage::ThemeAudioImpl::FileEngine::description()
{
    name = QFileInfo(mediaFile && mediaFile->path ? QString(*mediaFile->path) : QString()).fileName();
    if (!trackClip) {
        trackClip = new Timeline::Clip();
        trackClip->file = mediaFile;
        trackClip->name = &name;
        ClipViewBase::doAdd(trackClip, true);
    }
    SimpleAudioListModel::Description row = createDescription(trackClip);
    row.category = QString::fromStdString(themeItem->category);
    return row;
}

} // namespace FilmMaker
