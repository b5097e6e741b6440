#pragma once

#include "Composition/View.h"
#include "Media/BaseProvider.h"
#include "Media/Controller.h"
#include "Media/FileOpenFailedNotification.h"
#include "Media/FileParser.h"
#include "Media/ParserResult.h"
#include "Media/View.h"
#include "PubSub/Publisher.h"
#include "Types/String.h"

#include <QString>

#include <map>
#include <memory>
#include <set>

namespace Composition {
class Object;
class Range;
} // namespace Composition
namespace Vorlix::Util {
template <class T> class Scheduler;
}

namespace Media {

// One per held file record.
struct Controller::FileEngine
{
    Media::File* file = nullptr;
    // The record's path points here, so a held record never refers to its requester's string.
    Types::String path;
    Composition::Object* composition = nullptr;
    Composition::Range* range = nullptr;
    std::map<int, Media::File::Track::Video*> videoTracks;
    std::map<int, Media::File::Track::Audio*> audioTracks;
};

// Owner of every Media::File record: parses files, caches clean results by path, and owns each
// file's composition, main range and track settings objects.
class Controller::FileProvider : public Media::View<Media::File>,
                                 public Composition::View,
                                 public BaseProvider<Controller::FileEngine, Media::File, Media::FileParser>,
                                 public PubSub::Publisher<Media::FileOpenFailedNotification>
{
public:
    explicit FileProvider(Controller& controller);
    ~FileProvider() override;

    void finalize(Media::FileParser* parser);

    std::map<Media::Video const*, Media::File::Track::Video*> videoToTrack;
    std::map<Media::Audio const*, Media::File::Track::Audio*> audioToTrack;

    // The file whose track has this settings object, or null.
    Media::File const* fileOf(Media::Video const* video) const;
    Media::File const* fileOf(Media::Audio const* audio) const;

protected:
    void addRequested(Media::File* file) override;
    void changeRequested(Media::File* stored, Media::File* edited) override;
    void removeRequested(Media::File* file) override;
    using Media::View<Media::File>::addRequested;
    using Media::View<Media::File>::changeRequested;
    using Media::View<Media::File>::removeRequested;

private:
    void startParse(Controller::FileEngine* engine);
    // Parses the engine's file, or lets it wait for the parse of the same path under way.
    void parseOrJoin(Controller::FileEngine* engine);
    // The parse of `path` that others waited for is over, with a result or not.
    void releaseWaiting(QString const& path, bool parsedCleanly);
    void processFiles();
    void processFile(Media::File* file, ParserResult const& result);
    static bool isFileValid(Media::File const* file, ParserResult const& result);
    void updateMetadata(Media::File* file, ParserResult const& result);
    Composition::Object* compositionFromFile(Media::File const* file, long long length) const;
    Controller::FileEngine* attach(Media::File* stored, Media::File* record);
    // Tracks in `kept` leave the views but are not deleted: a re-attached record still lists them.
    void detach(Controller::FileEngine* engine, std::set<void const*> const& kept);
    Controller::FileEngine* engineOf(Media::File const* file) const;

    std::map<QString, ParserResult> m_resultCache;
    std::set<Media::File*> m_pendingFiles;
    // Per path, the parse under way that records of the same path wait for, and those records.
    std::map<QString, Media::FileParser*> m_sharedParses;
    std::map<QString, std::set<Media::File*>> m_waitingFiles;
    std::unique_ptr<Vorlix::Util::Scheduler<FileProvider>> m_processor;
};

} // namespace Media
