#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace Klipwerk::Test {

// Collects what Qt reports above debug and info, from any thread, while it is alive (one at a time).
class QtWarnings
{
public:
    QtWarnings()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&QtWarnings::handle);
    }
    ~QtWarnings()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QtWarnings(QtWarnings const&) = delete;
    QtWarnings& operator=(QtWarnings const&) = delete;

    QStringList messages() const
    {
        QMutexLocker const lock(&m_mutex);
        return m_messages;
    }
    void clear()
    {
        QMutexLocker const lock(&m_mutex);
        m_messages.clear();
    }

private:
    static void handle(QtMsgType type, QMessageLogContext const&, QString const& message)
    {
        QtWarnings* const current = s_current;
        if (type == QtDebugMsg || type == QtInfoMsg || !current)
            return;
        QMutexLocker const lock(&current->m_mutex);
        current->m_messages << message;
    }

    static inline QtWarnings* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_messages;
};

} // namespace Klipwerk::Test
