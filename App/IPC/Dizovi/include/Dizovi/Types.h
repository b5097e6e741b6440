#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

namespace Vorlix::Dizovi {

// Set by the sending client: 1, 2, 3 ... for the life of a bus context; 0 in greetings and forwarded messages.
using MessageId = qint64;

// The result of one message.
enum ErrorCode {
    NoError = 0, // "OK": written whole to the recipient's socket
    ErrorUnknown = 1, // "UNKNOWN": a code text that is not known
    ErrorNotSent = 2, // "NOT SENT": not written whole to the client's own socket (local only)
    ErrorNotWritten = 3, // "NOT WRITTEN": not written whole to the recipient's socket
    ErrorNoRecipient = 4, // "NO RECIPIENT": the recipient is not a member
};

// The wire text of a code; "UNKNOWN" for 1 and for any value outside the table.
QString GetErrorString(ErrorCode code);

} // namespace Vorlix::Dizovi

Q_DECLARE_METATYPE(Vorlix::Dizovi::ErrorCode)
