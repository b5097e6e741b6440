#include "tool/GenerateProjectStub.h"

namespace Vorlix {

QList<QCommandLineOption> ProjectStubOptions()
{
    return {QCommandLineOption(QStringLiteral("generate-stub-project"), QString(), QStringLiteral("/path/")),
        QCommandLineOption(QStringLiteral("generate-stub-out"), QString(), QStringLiteral("/path/"))};
}

bool GenerateProjectStub(QStringList const&)
{
    return false;
}

} // namespace Vorlix
