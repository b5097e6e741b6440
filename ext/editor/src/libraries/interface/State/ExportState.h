#pragma once

#include "Media/Audio.h"
#include "Media/Video.h"
#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

#include <string>

namespace Timeline {
class Object;
}

namespace State {

// Settings, progress and outcome of exporting a target. Run-time state: the archive holds its
// header only, the text log its fields (the two settings records by address).
template <class T> class ExportState : public Serialize::ISerializable, public PubSub::Object
{
public:
    using Creator = Serialize::Creator<ExportState>;

    ExportState();
    // Copies and moves take fresh ids for the record and both settings records.
    ExportState(ExportState const& other);
    ExportState(ExportState&& other);
    ExportState& operator=(ExportState const& other);
    // Moves the texts and copies the rest; the target keeps its ids.
    ExportState& operator=(ExportState&& other);
    ~ExportState() override;

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    T const* target = nullptr;
    bool isStarted = false;
    bool isFinished = false;
    bool isAborted = false;
    bool isFailed = false;
    std::string presetId;
    std::string formatId;
    std::string videoCodecId;
    std::string audioCodecId;
    std::string errorMessage;
    std::string outputFile;
    int quality = 0;
    Media::Audio outputAudio;
    Media::Video outputVideo;
    double progress = 0.0;
    long long estimatedSize = 0;
    long long elapsedTime = 0;

    static Serialize::Registrator s_registrator;
};

template <> Serialize::Registrator ExportState<Timeline::Object>::s_registrator;
extern template class ExportState<Timeline::Object>;

} // namespace State
