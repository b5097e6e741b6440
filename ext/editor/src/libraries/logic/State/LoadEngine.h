#pragma once

#include "Serialize/ObjectStorage.h"
#include "State/Controller.h"
#include "State/StateViews.h"
#include "Timeline/ClipTiming.h"
#include "Types/String.h"

#include <QObject>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Media {
class File;
}
namespace Serialize {
class ISerializable;
}

namespace State {

// One project load in two phases: the constructor reads the file into a timeline of its own and
// publishes a load state; observers then give replacements for missing files and finish or abort
// it. When control returns to the event loop after that, the engine puts the loaded project into
// the target (finished) or drops it, removes its record and deletes itself. The target is touched
// only by a finished load whose file was read completely.
class Controller::LoadEngine : public QObject, public State::LoadStateView<Timeline::Object>
{
public:
    using Record = State::LoadState<Timeline::Object>;

    LoadEngine(Controller& controller, Timeline::Object const* target, Types::String const& path);
    ~LoadEngine() override;

    // Deletes the video and audio tracks of a file read from an archive, then the file.
    static void destroyFile(Media::File const* file);

    Record const& record() const { return loadState; }

protected:
    void changeRequested(Record* current, Record* requested) override;

private:
    void read();
    void finish();
    void apply();
    // Deletes whatever was read and is still this engine's.
    void dropLoaded() noexcept;
    Types::String const* keep(QString const& text);

    Controller& controller;
    Types::String path;
    std::map<Types::String, Types::String> updatedPaths;
    Timeline::Object const* target;
    std::unique_ptr<Timeline::Object> loaded;
    // Shared by the records read into it, which the target takes over.
    std::shared_ptr<Serialize::ObjectStorage> storage = std::make_shared<Serialize::ObjectStorage>();
    // Every record the reader made for the loaded timeline, itself included.
    std::vector<Serialize::ISerializable const*> m_readRecords;
    // The read records the target took over with the loaded clips.
    std::set<Serialize::ISerializable const*> m_handedOver;
    std::map<Timeline::Clip*, Timeline::ClipTiming> clips;
    Record loadState;
    bool m_ending = false;
    bool m_published = false;
};

} // namespace State
