#pragma once

#include "gui/FilmMaker/AudioPage.h"

#include "FilmMaker/AudioListDelegate.h"
#include "Media/View.h"
#include "Timeline/Details/ClipViewBase.h"
#include "Types/String.h"

#include <QObject>
#include <QStandardItemModel>
#include <QStringList>

#include <deque>
#include <map>
#include <memory>

namespace Import {
class Object;
}
namespace Media {
class File;
}

namespace FilmMaker {

// The left half: the sample music of the import catalogue, one expandable header per theme category. Built once
// every track file is in the stock music folder and has been opened.
class AudioPage::ThemeAudioImpl : public QObject, public Media::View<Media::File>
{
public:
    class FileEngine;

    // The category keys in display order.
    static QStringList const& categoryKeys();
    static constexpr int RETRY_INTERVAL_MS = 5000;

    explicit ThemeAudioImpl(AudioPage& page);
    ~ThemeAudioImpl() override;

    void loadAudioSamples();
    void loadInModel();
    void updateListViewHeight();

    QStandardItemModel& categoryModel() { return categories; }
    // The track list of a category key, null for an unknown key.
    SimpleAudioListModel* listOf(QString const& key) const;
    std::deque<std::unique_ptr<FileEngine>> const& fileEngines() const { return engines; }

protected:
    using FileView = Media::View<Media::File>;
    using FileView::fileFailed;
    using FileView::fileOpened;
    void fileOpened(Media::File const* file) override;
    void fileFailed(Media::File const* file) override;

private:
    void categoryClicked(QModelIndex const& index);
    void filesSettled();

    AudioPage& page;
    QStandardItemModel categories;
    std::map<QString, SimpleAudioListModel*> lists;
    std::deque<std::unique_ptr<FileEngine>> engines;
    bool loaded = false;
    bool creating = false;
};

// One theme item: its media file record and, once its row is first built, a clip of no timeline for it.
class AudioPage::ThemeAudioImpl::FileEngine : public Media::View<Media::File>, public Timeline::Details::ClipViewBase
{
public:
    explicit FileEngine(Import::Object const* item);
    ~FileEngine() override;
    FileEngine(FileEngine const&) = delete;
    FileEngine& operator=(FileEngine const&) = delete;

    SimpleAudioListModel::Description description();

    Import::Object const* item() const { return themeItem; }
    Media::File const* file() const { return mediaFile; }
    Timeline::Clip const* clip() const { return trackClip; }

private:
    Import::Object const* themeItem;
    Types::String path;
    Types::String name;
    Media::File const* mediaFile = nullptr;
    Timeline::Clip* trackClip = nullptr;
};

// The header widgets of one theme category.
class AudioThemeHeaderFactory : public IItemWidgetFactory
{
public:
    explicit AudioThemeHeaderFactory(SimpleAudioListModel* model);
    AbstractItemWidget* createItemWidget(QWidget* parent) override;

private:
    SimpleAudioListModel* model;
};

} // namespace FilmMaker
