#pragma once

#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

#include <QFlags>

#include <deque>

namespace Types {
class String;
}

namespace Autotest {

enum class TestType : int { ExportTimeMeasure = 0, CheckVideoEffects = 1, CheckTransitions = 2, OpenFiles = 3 };

// The steps of a test run.
enum class ActionType : int {
    OpenProject = 0,
    SetExportSettings = 1,
    StartExport = 2,
    ExitEditor = 3,
    CheckVideoEffects = 4,
    CheckTransitions = 5,
    OpenFiles = 6
};

// How a result log is written.
enum class LogSetting : int { LogClear = 1, LogFileInfo = 2 };
using LogSettings = QFlags<LogSetting>;

// One automated test run, as asked for on the command line. Lives only at run time: the archive
// holds its header, the text log its fields. Copies copy the string pointers as pointers.
class Object : public Serialize::ISerializable, public PubSub::Object
{
public:
    SERIALIZE_RECORD(Object);

    TestType testType = TestType::ExportTimeMeasure;
    ActionType currentAction = ActionType::ExitEditor;
    Types::String const* inputProject = nullptr;
    Types::String const* outputFile = nullptr;
    int projectWidth = 0;
    int projectHeight = 0;
    int frameRateN = 0;
    int frameRateD = 0;
    int sampleRate = 0;
    int resizeMode = 0; // 0 letterbox, 1 stretch, 2 crop
    int quality = 0; // 0 good, 1 better, 2 best; not logged
    Types::String const* preset = nullptr;
    Types::String const* saveCheckPath = nullptr;
    int frameCount = 3;
    std::deque<Types::String const*> inputFiles;

    static Serialize::Registrator s_registrator;
};

} // namespace Autotest

Q_DECLARE_OPERATORS_FOR_FLAGS(Autotest::LogSettings)
