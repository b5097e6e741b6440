#include "Preview/MediaProvider.h"

#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Media/Audio.h"
#include "Media/File.h"
#include "Media/Video.h"
#include "Types/String.h"

#include <glog/logging.h>

#include <vector>

namespace Preview {

using FileView = Media::View<Media::File>;
using VideoSettingsView = Media::View<Media::Video>;

MediaProvider::MediaProvider() = default;

MediaProvider::~MediaProvider()
{
    teardown();
}

void MediaProvider::init(std::deque<Media::File const*> const& files)
{
    m_unopened = files;
    m_composition = std::make_unique<Composition::Object>();
    Composition::Object* composition = m_composition.get();
    CompositionView::doAdd(composition, false);
    // The owner completed the composition while handling the request.
    if (composition->range) {
        RangeView::observe(composition->range);
        auto chain = RangeView::change(composition->range);
        chain->from = 0;
        chain->to = duration();
    }
    if (composition->video) {
        VideoSettingsView::observe(composition->video);
        auto chain = VideoSettingsView::change(composition->video);
        chain->width = 800;
        chain->height = 450;
    }
}

void MediaProvider::openFiles(std::deque<Media::File const*> const& files)
{
    if (m_filesOpening)
        return;
    m_filesOpening = true;
    m_unopened.clear();
    for (Media::File const* file : files) {
        if (!file)
            continue;
        Media::File* stored = FileView::knows(file) ? FileView::ownedPointer(file) : nullptr;
        if (!stored)
            stored = const_cast<Media::File*>(file);
        stored->isOpening = true;
        FileView::doAdd(stored, false);
    }
}

Composition::Object const* MediaProvider::composition() const
{
    Composition::Object const* composition = m_composition.get();
    return composition && CompositionView::knows(composition) ? composition : nullptr;
}

QList<Composition::Range const*> MediaProvider::fileRanges(Media::File const* file) const
{
    auto const found = rangesByFile.find(file);
    return found == rangesByFile.end() ? QList<Composition::Range const*>() : found->second;
}

Composition::Range* MediaProvider::addRange(long long from, long long to)
{
    m_ranges.push_back(std::make_unique<Composition::Range>());
    Composition::Range* range = m_ranges.back().get();
    range->parent = m_composition.get();
    range->from = from;
    range->to = to;
    range->level = 0;
    range->zValue = 0;
    range->enabled = true;
    RangeView::doAdd(range, true);
    return range;
}

void MediaProvider::fileOpened(Media::File const* file)
{
    if (!file || !m_composition)
        return;
    long long sourceFrom = 0, sourceTo = 0, destFrom = 0, destTo = 0;
    mapSourceRange(file, sourceFrom, sourceTo);
    mapDestRange(file, destFrom, destTo);
    auto chain = CompositionView::change(m_composition.get());
    if (!file->videoTracks.empty()) {
        Composition::Range* range = addRange(destFrom, destTo);
        Media::Source<Media::Video>& source = videoSources[range];
        source.source = file->videoTracks.front();
        source.from = sourceFrom;
        source.to = sourceTo;
        source.sourceDuration = sourceTo - sourceFrom;
        chain->ranges.insert(range);
        rangesByFile[file].append(range);
    }
    if (!file->audioTracks.empty()) {
        Composition::Range* range = addRange(destFrom, destTo);
        Media::Source<Media::Audio>& source = audioSources[range];
        source.source = file->audioTracks.front();
        source.from = sourceFrom;
        source.to = sourceTo;
        source.sourceDuration = sourceTo - sourceFrom;
        chain->ranges.insert(range);
        rangesByFile[file].append(range);
    }
    reconnect();
}

void MediaProvider::fileFailed(Media::File const* file)
{
    QString const path = file && file->path ? QString(*file->path) : QString();
    LOG(ERROR) << "Preview image loading failed. Path: " << path.toUtf8().constData();
}

void MediaProvider::reconnect()
{
    // A removal before the addition makes the composition engine rebuild the source's stream.
    for (auto& [range, source] : videoSources) {
        if (VideoLinks::connection(range).count(&source))
            VideoLinks::removeConnection(range, &source);
        VideoLinks::addConnection(range, &source);
    }
    for (auto& [range, source] : audioSources) {
        if (AudioLinks::connection(range).count(&source))
            AudioLinks::removeConnection(range, &source);
        AudioLinks::addConnection(range, &source);
    }
}

Media::Source<Media::Video>* MediaProvider::videoSourceOf(Composition::Range const* range)
{
    auto const found = videoSources.find(range);
    return found == videoSources.end() ? nullptr : &found->second;
}

Media::Source<Media::Audio>* MediaProvider::audioSourceOf(Composition::Range const* range)
{
    auto const found = audioSources.find(range);
    return found == audioSources.end() ? nullptr : &found->second;
}

void MediaProvider::setConnector(std::unique_ptr<AbstractConnector> next)
{
    // The old item's links go before the new ones come.
    connector.reset();
    connector = std::move(next);
    if (connector)
        connector->connect();
}

void MediaProvider::teardown()
{
    for (Media::File const* file : m_unopened)
        delete file;
    m_unopened.clear();
    if (m_composition) {
        CompositionView::doRemove(m_composition.get());
        CompositionView::forget(m_composition.get());
        m_composition.reset();
    }
    for (auto& range : m_ranges) {
        // No link may outlive the source it points to.
        if (videoSources.count(range.get()))
            VideoLinks::removeSource(range.get());
        if (audioSources.count(range.get()))
            AudioLinks::removeSource(range.get());
        RangeView::doRemove(range.get());
    }
    m_ranges.clear();
    videoSources.clear();
    audioSources.clear();
    std::vector<Media::File const*> files;
    for (auto const& entry : FileView::knownObjects())
        files.push_back(entry.first);
    for (Media::File const* file : files) {
        FileView::doRemove(file);
        FileView::forget(file);
    }
    rangesByFile.clear();
    connector.reset();
}

} // namespace Preview
