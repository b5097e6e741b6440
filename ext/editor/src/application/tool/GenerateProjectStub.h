#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QStringList>

namespace Vorlix {

// The stub-project tool: with "generate-stub-project" and "generate-stub-out" it reads the project, writes for
// every clip's media file a synthetic file of the same name, container, duration, stream layout, picture
// size and frame rate into the output folder, and the project pointing at them as "out.klwp" there.
// True when both options were given (the tool ran), false otherwise. The project is untrusted: a media file
// whose name, container or picture settings cannot be written safely throws Vorlix::Exception before
// anything is written; failures of the media layer propagate as exceptions.
bool GenerateProjectStub(QStringList const& arguments);

// The tool's two options, for reading the command line as a whole.
QList<QCommandLineOption> ProjectStubOptions();

} // namespace Vorlix
