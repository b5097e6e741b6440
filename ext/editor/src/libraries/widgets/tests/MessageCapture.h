#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the framework's warnings while alive.
class MessageCapture
{
public:
    MessageCapture()
    {
        captured().clear();
        m_previous = qInstallMessageHandler(&MessageCapture::handle);
    }
    ~MessageCapture() { qInstallMessageHandler(m_previous); }
    QStringList messages() const { return captured(); }
    void clear() { captured().clear(); }

private:
    static QStringList& captured()
    {
        static QStringList list;
        return list;
    }
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) { captured().append(message); }

    QtMessageHandler m_previous = nullptr;
};
