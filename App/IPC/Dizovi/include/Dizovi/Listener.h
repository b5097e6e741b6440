#pragma once

#include <Dizovi/Types.h>

#include <QByteArray>
#include <QString>

namespace Vorlix::Dizovi {

// Receives what a bus context delivers, on the thread that created the context. Held by the context weakly.
class Listener
{
public:
    virtual ~Listener() = default;
    virtual void OnMessage(QString const& from, QByteArray const& what) = 0;
    virtual void OnResult(MessageId msgId, ErrorCode errorCode, QString const& errorDescription) = 0;
    virtual void OnNewMember(QString const& who) = 0;
    virtual void OnMemberQuit(QString const& who) = 0;
};

} // namespace Vorlix::Dizovi
