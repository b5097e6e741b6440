#include "testsupport/TempDir.h"

#include <QDir>

namespace Klipwerk::Test {

TempDir::TempDir()
    : m_dir(QDir::tempPath() + "/kwtest-XXXXXX")
{
}

QString TempDir::path() const
{
    return m_dir.path();
}

QString TempDir::filePath(const QString& name) const
{
    return m_dir.filePath(name);
}

} // namespace Klipwerk::Test
