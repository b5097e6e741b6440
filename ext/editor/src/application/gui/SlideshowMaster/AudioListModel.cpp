#include "AudioListModel.h"

bool AudioListModel::AudioDescription::operator==(AudioDescription const& other) const
{
    return track == other.track && name == other.name && duration == other.duration && position == other.position
        && volume == other.volume && playing == other.playing && ready == other.ready && current == other.current;
}

AudioListModel::AudioListModel(QObject* parent)
    : PubSub::Agent("AudioListModel")
    , QAbstractListModel(parent)
{
}

AudioListModel::~AudioListModel() = default;

void AudioListModel::setSlideshow(Slideshow::Object const* slideshow)
{
    m_slideshow = slideshow;
}

int AudioListModel::rowCount(QModelIndex const&) const
{
    return m_items.size();
}

int AudioListModel::visibleRowCount() const
{
    return m_items.size();
}

QVariant AudioListModel::data(QModelIndex const&, int) const
{
    return {};
}

bool AudioListModel::removeRows(int, int, QModelIndex const&)
{
    return false;
}

void AudioListModel::changeItem(QModelIndex const&, int, QVariant) { }
void AudioListModel::removeItem(QModelIndex const&) { }
void AudioListModel::stop() { }
void AudioListModel::audioAdded(Slideshow::Audio const*) { }
void AudioListModel::audioRemoved(Slideshow::Audio const*) { }
void AudioListModel::audioChanged(Slideshow::Audio const*, Slideshow::Audio const*) { }
void AudioListModel::playbackChanged() { }
void AudioListModel::markerChanged(Composition::Marker const* marker)
{
    Playback::View::markerChanged(marker);
}
void AudioListModel::startPlaying(Slideshow::Audio const*) { }
void AudioListModel::stopPlaying() { }
void AudioListModel::reconnect(Slideshow::Audio const*) { }
void AudioListModel::updatePlayingStatus() { }
void AudioListModel::setPlayingPosition(long long) { }
void AudioListModel::updatePlayingPosition(long long) { }
void AudioListModel::setItemLeftBorder(Slideshow::Audio const*, long long) { }
void AudioListModel::setItemRightBorder(Slideshow::Audio const*, long long) { }
void AudioListModel::arrangeItems() { }
int AudioListModel::itemPosition(Slideshow::Audio const*) const
{
    return -1;
}
int AudioListModel::playingItemPosition() const
{
    return -1;
}
bool AudioListModel::isValidIndex(QModelIndex const&) const
{
    return false;
}
void AudioListModel::emitRowChanged(int) { }
