#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QStringList>

namespace Vorlix {

// The stub-project tool: with "generate-stub-project" and "generate-stub-out" it writes a copy of a
// project over placeholder media and returns true. Not built yet: it does nothing and returns false.
bool GenerateProjectStub(QStringList const& arguments);

// The tool's two options, for reading the command line as a whole.
QList<QCommandLineOption> ProjectStubOptions();

} // namespace Vorlix
