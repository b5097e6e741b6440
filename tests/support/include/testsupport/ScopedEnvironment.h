#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace Klipwerk::Test {

// Sets an environment variable (unsets it for a null value) for the life of the object.
class ScopedEnvironment
{
public:
    ScopedEnvironment(char const* name, QString const& value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_saved(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }
    ~ScopedEnvironment()
    {
        if (m_had)
            qputenv(m_name, m_saved);
        else
            qunsetenv(m_name);
    }
    ScopedEnvironment(ScopedEnvironment const&) = delete;
    ScopedEnvironment& operator=(ScopedEnvironment const&) = delete;

private:
    char const* m_name;
    bool m_had;
    QByteArray m_saved;
};

} // namespace Klipwerk::Test
