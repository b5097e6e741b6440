#include "Autotest/Object.h"

#include "Serialize/Archive.h"

namespace Autotest {

Serialize::Registrator Object::s_registrator("Autotest::Object", new Object::Creator);

Object::Object() = default;

Object::Object(Object const& other) = default;

Object& Object::operator=(Object const& other) = default;

Object::~Object() = default;

template <class Archive> void Object::InteractionWithArchive(Archive& archive)
{
    if constexpr (Serialize::IsLogging<Archive>) {
        Serialize::field(archive, "testType", testType);
        Serialize::field(archive, "currentAction", currentAction);
        Serialize::field(archive, "inputProject", inputProject);
        Serialize::field(archive, "outputFile", outputFile);
        Serialize::field(archive, "projectWidth", projectWidth);
        Serialize::field(archive, "projectHeight", projectHeight);
        Serialize::field(archive, "frameRateN", frameRateN);
        Serialize::field(archive, "frameRateD", frameRateD);
        Serialize::field(archive, "sampleRate", sampleRate);
        Serialize::field(archive, "resizeMode", resizeMode);
        Serialize::field(archive, "preset", preset);
        Serialize::field(archive, "saveCheckPath", saveCheckPath);
        Serialize::field(archive, "frameCount", frameCount);
        Serialize::field(archive, "inputFiles", inputFiles);
    } else {
        (void)archive;
    }
}

SERIALIZE_RECORD_DEFINITIONS(Object, "Autotest::Object")

} // namespace Autotest
