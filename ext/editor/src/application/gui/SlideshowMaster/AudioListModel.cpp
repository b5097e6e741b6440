#include "AudioListModel.h"

#include "Composition/Marker.h"
#include "Media/File.h"
#include "Slideshow/Audio.h"
#include "Slideshow/Object.h"
#include "Types/String.h"

#include <QSignalBlocker>

#include <algorithm>
#include <set>

namespace {

// The whole-file composition of the track's file; none before the file is open.
Composition::Object const* fileComposition(Slideshow::Audio const* track)
{
    if (!track || !track->file || !track->file->composition)
        return nullptr;
    return track->file->composition;
}

Media::Audio const* fileAudio(Slideshow::Audio const* track)
{
    Composition::Object const* composition = fileComposition(track);
    return composition ? composition->audio : nullptr;
}

bool isPlayable(Slideshow::Audio const* track)
{
    return !track->isBroken && fileAudio(track) != nullptr;
}

long long toMs(QVariant const& value)
{
    bool ok = false;
    long long const ms = value.toLongLong(&ok);
    return ok ? ms : 0;
}

} // namespace

bool AudioListModel::AudioDescription::operator==(AudioDescription const& other) const
{
    return track == other.track && name == other.name && duration == other.duration && position == other.position
        && volume == other.volume && playing == other.playing && ready == other.ready && current == other.current;
}

AudioListModel::AudioListModel(QObject* parent)
    : PubSub::Agent("AudioListModel")
    , QAbstractListModel(parent)
{
    RangeView::doAdd(&m_range, true);

    m_composition.ranges.insert(&m_range);
    CompositionView::doAdd(&m_composition, false);
    // The engine gives the composition a main range of its own; a preview edits it with ours.
    RangeView::observe(m_composition.range);

    AudioLinks::addSource(&m_range);

    m_playback.position = m_composition.marker;
    PlaybackBase::doAdd(&m_playback, false);
    PlaybackBase::observe(&m_playback);

    OutputView::doAdd(&m_output, true);
    auto chain = OutputView::change(&m_output);
    chain->volume = 1.0;
    chain->playback = &m_playback;
}

AudioListModel::~AudioListModel()
{
    // The list view may be half gone already: nothing is told from here on.
    QSignalBlocker const quiet(this);
    stopPlaying();
    reconnect(nullptr);
    OutputView::doRemove(&m_output);
    PlaybackBase::doRemove(&m_playback);
    CompositionView::doRemove(&m_composition);
    RangeView::doRemove(&m_range);
}

void AudioListModel::setSlideshow(Slideshow::Object const* slideshow)
{
    if (slideshow == m_slideshow)
        return;
    // Forgetting reports every track gone, so the rows of the old slideshow leave first.
    if (m_slideshow)
        Slideshow::Details::ObjectViewBase::forget(m_slideshow);
    m_slideshow = slideshow;
    if (slideshow)
        Slideshow::Details::ObjectViewBase::observe(slideshow);
}

int AudioListModel::rowCount(QModelIndex const&) const
{
    return m_items.size();
}

int AudioListModel::visibleRowCount() const
{
    return m_items.size();
}

bool AudioListModel::isValidIndex(QModelIndex const& index) const
{
    return index.isValid() && index.model() == this && index.column() == 0 && index.row() >= 0
        && index.row() < m_items.size();
}

QVariant AudioListModel::data(QModelIndex const& index, int role) const
{
    if (!isValidIndex(index))
        return {};
    AudioDescription const& item = m_items.at(index.row());
    switch (role) {
    case NameRole:
        return item.name;
    case DurationRole:
        return item.duration;
    case PositionRole:
        return item.position;
    case VolumeRole:
        return item.volume / 4;
    case PlayingRole:
        return item.playing;
    case CurrentRole:
        return item.current;
    case ReadyRole:
        return item.ready;
    case StartRole:
        return item.start;
    case EndRole:
        return item.end;
    default:
        return {};
    }
}

bool AudioListModel::removeRows(int row, int count, QModelIndex const&)
{
    int const size = m_items.size();
    if (row < 0 || row >= size || count <= 0)
        return false;
    count = std::min(count, size - row);
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_items.erase(m_items.begin() + row, m_items.begin() + row + count);
    endRemoveRows();
    emit hasVisibleItems(visibleRowCount() > 0);
    return true;
}

void AudioListModel::changeItem(QModelIndex const& index, int role, QVariant value)
{
    if (!isValidIndex(index))
        return;
    int row = index.row();
    Slideshow::Audio const* track = m_items.at(row).track;
    switch (role) {
    case PositionRole: {
        long long const position = toMs(value);
        setPlayingPosition(position);
        // The row may have gone while the seek was told around.
        row = itemPosition(track);
        if (row >= 0 && m_items[row].position != position) {
            m_items[row].position = position;
            emitRowChanged(row);
        }
        break;
    }
    case VolumeRole: {
        auto chain = Slideshow::Details::AudioViewBase::change(track);
        chain->volume = 4 * value.toInt();
        break;
    }
    case PlayingRole:
        if (value.toBool())
            startPlaying(track);
        else
            stopPlaying();
        break;
    case StartRole:
        setItemLeftBorder(track, toMs(value));
        break;
    case EndRole:
        setItemRightBorder(track, toMs(value));
        break;
    default:
        break;
    }
}

void AudioListModel::removeItem(QModelIndex const& index)
{
    if (!isValidIndex(index))
        return;
    int const row = index.row();
    Slideshow::Audio const* track = m_items.at(row).track;
    if (row == playingItemPosition())
        stopPlaying();
    if (!m_slideshow)
        return;
    auto const& audios = m_slideshow->audios;
    if (std::find(audios.begin(), audios.end(), track) == audios.end())
        return;
    // The row goes when the slideshow's owner reports the track removed.
    auto chain = Slideshow::Details::ObjectViewBase::change(m_slideshow);
    chain->removeAudio(track);
}

void AudioListModel::stop()
{
    stopPlaying();
}

void AudioListModel::audioAdded(Slideshow::Audio const* track)
{
    if (!track)
        return;
    AudioDescription item;
    item.track = track;
    item.name = track->name ? QString(*track->name) : QString();
    item.duration = track->length;
    item.start = track->startPosition;
    item.end = track->endPosition;
    item.volume = track->volume;
    item.ready = isPlayable(track);

    int const row = m_items.size();
    beginInsertRows(QModelIndex(), row, row);
    m_items.append(item);
    endInsertRows();

    arrangeItems();
    emit hasVisibleItems(visibleRowCount() > 0);
}

void AudioListModel::audioRemoved(Slideshow::Audio const* track)
{
    int const row = itemPosition(track);
    if (row < 0)
        return;
    if (row == playingItemPosition())
        stopPlaying();
    removeRows(itemPosition(track), 1);
}

void AudioListModel::audioChanged(Slideshow::Audio const* track, Slideshow::Audio const*)
{
    int const row = itemPosition(track);
    if (row < 0)
        return;
    AudioDescription item = m_items.at(row);
    item.duration = track->length;
    item.start = track->startPosition;
    item.end = track->endPosition;
    item.volume = track->volume;
    item.ready = isPlayable(track);

    // A new volume reaches the running preview at once.
    if (row == playingItemPosition())
        reconnect(track);

    if (item != m_items.at(row)) {
        m_items[row] = item;
        emitRowChanged(row);
    }
}

void AudioListModel::slideshowRemoved(Slideshow::Object const* slideshow)
{
    // The rows left with the slideshow's tracks; the pointer must not outlive the record.
    if (slideshow == m_slideshow)
        m_slideshow = nullptr;
}

void AudioListModel::playbackChanged()
{
    updatePlayingStatus();
}

void AudioListModel::markerChanged(Composition::Marker const* marker)
{
    Playback::View::markerChanged(marker);
    if (marker && marker == m_playback.position)
        updatePlayingPosition(marker->position);
}

void AudioListModel::startPlaying(Slideshow::Audio const* track)
{
    int row = itemPosition(track);
    Composition::Object const* file = fileComposition(track);
    if (row < 0 || !file || !file->range)
        return;

    long long const from = file->range->from;
    long long const to = file->range->to;
    std::set<Composition::Range const*> const ranges = m_composition.ranges;
    for (Composition::Range const* range : ranges) {
        auto chain = RangeView::change(range);
        chain->from = from;
        chain->to = to;
    }
    reconnect(track);

    // Resuming the current row goes on where it stopped; another row begins at its start.
    row = itemPosition(track);
    if (row < 0)
        return;
    long long const position = m_items.at(row).current ? m_items.at(row).position : 0;
    if (Composition::Marker const* marker = m_playback.position) {
        auto chain = Composition::MarkerView::change(marker);
        chain->position = position;
    }
    {
        auto chain = PlaybackBase::change(&m_playback);
        chain->audio = m_composition.audio;
        chain->state = Playback::Object::Playing;
    }

    row = itemPosition(track);
    for (int i = 0; i < m_items.size(); ++i) {
        AudioDescription& item = m_items[i];
        AudioDescription const before = item;
        item.current = i == row;
        if (i == row)
            item.position = position;
        if (item != before)
            emitRowChanged(i);
    }
}

void AudioListModel::stopPlaying()
{
    auto chain = PlaybackBase::change(&m_playback);
    chain->state = Playback::Object::Stopped;
    chain->audio = nullptr;
}

void AudioListModel::reconnect(Slideshow::Audio const* track)
{
    if (AudioLinks::connection(&m_range).count(&m_source) != 0)
        AudioLinks::removeConnection(&m_range, &m_source);
    Composition::Object const* file = fileComposition(track);
    if (!file || !file->range)
        return;
    // The trim does not limit the preview: the whole file plays.
    m_source.source = file->audio;
    m_source.from = 0;
    m_source.to = file->range->to - file->range->from;
    m_source.volume = track->volume;
    AudioLinks::addConnection(&m_range, &m_source);
}

void AudioListModel::updatePlayingStatus()
{
    bool const plays = m_playback.state == Playback::Object::Playing;
    for (int row = 0; row < m_items.size(); ++row) {
        AudioDescription& item = m_items[row];
        Media::Audio const* audio = fileAudio(item.track);
        bool const playing = plays && audio && audio == m_source.source;
        if (item.playing != playing) {
            item.playing = playing;
            emitRowChanged(row);
        }
    }
}

void AudioListModel::setPlayingPosition(long long position)
{
    Composition::Marker const* marker = m_playback.position;
    if (!m_playback.audio || !marker)
        return;
    auto chain = Composition::MarkerView::change(marker);
    chain->position = position;
}

void AudioListModel::updatePlayingPosition(long long position)
{
    int const row = playingItemPosition();
    if (row < 0 || m_items.at(row).position == position)
        return;
    m_items[row].position = position;
    emitRowChanged(row);
}

void AudioListModel::setItemLeftBorder(Slideshow::Audio const* track, long long value)
{
    int const row = itemPosition(track);
    if (row < 0)
        return;
    m_items[row].start = value;
    // The owner keeps the trim inside the file; the row shows what was sent.
    auto chain = Slideshow::Details::AudioViewBase::change(track);
    chain->startPosition = value;
    emitRowChanged(row);
}

void AudioListModel::setItemRightBorder(Slideshow::Audio const* track, long long value)
{
    int const row = itemPosition(track);
    if (row < 0)
        return;
    m_items[row].end = value;
    auto chain = Slideshow::Details::AudioViewBase::change(track);
    chain->endPosition = value;
    emitRowChanged(row);
}

void AudioListModel::arrangeItems()
{
    auto const order = [this](Slideshow::Audio const* track) -> int {
        if (!m_slideshow)
            return -1;
        auto const& audios = m_slideshow->audios;
        auto const found = std::find(audios.begin(), audios.end(), track);
        return found == audios.end() ? -1 : int(found - audios.begin());
    };
    QList<AudioDescription> const before = m_items;
    std::stable_sort(m_items.begin(), m_items.end(),
        [&order](AudioDescription const& a, AudioDescription const& b) { return order(a.track) < order(b.track); });
    // The rows stay where they are; only their content moves, so editors at fixed rows show the new one.
    for (int row = 0; row < m_items.size(); ++row) {
        if (m_items.at(row) != before.at(row))
            emitRowChanged(row);
    }
}

int AudioListModel::itemPosition(Slideshow::Audio const* track) const
{
    if (!track)
        return -1;
    for (int row = 0; row < m_items.size(); ++row) {
        if (m_items.at(row).track == track)
            return row;
    }
    return -1;
}

int AudioListModel::playingItemPosition() const
{
    for (int row = 0; row < m_items.size(); ++row) {
        if (m_items.at(row).playing)
            return row;
    }
    return -1;
}

void AudioListModel::emitRowChanged(int row)
{
    QModelIndex const changed = index(row);
    emit dataChanged(changed, changed);
}
