#pragma once

#include <Dizovi/Types.h>

#include <QByteArray>

#include <map>
#include <vector>

namespace Vorlix::Dizovi {

extern const QByteArray commandMessage; // "MESSAGE"
extern const QByteArray commandResult; // "RESULT"
extern const QByteArray commandStatus; // "STATUS"

extern const QByteArray noError; // "OK"
extern const QByteArray errorUnknown; // "UNKNOWN"
extern const QByteArray errorNotSent; // "NOT SENT"
extern const QByteArray errorNotWritten; // "NOT WRITTEN"
extern const QByteArray errorNoRecipient; // "NO RECIPIENT"

// "OK", "NOT SENT", "NOT WRITTEN" and "NO RECIPIENT" with their codes; "UNKNOWN" is not in it.
const std::map<QByteArray, ErrorCode>& GetErrorCodes();

struct BodyMessage
{
    MessageId id = 0;
    QByteArray name;
    QByteArray payload;
};

struct BodyResult
{
    MessageId id = 0;
    ErrorCode code = ErrorUnknown;
    QString description;
};

// Member names in the server's table order; empty means "not parsed".
using BodyStatus = std::vector<QByteArray>;

QByteArray CreateBodyMessage(MessageId id, QByteArray const& name, QByteArray const& payload);
QByteArray CreateBodyResult(MessageId id, QByteArray const& code, QByteArray const& description);
QByteArray CreateBodyStatus(BodyStatus const& names);

// Decoders log what they cannot parse and return what they did.
BodyMessage ParseBodyMessage(QByteArray const& body);
BodyResult ParseBodyResult(QByteArray const& body);
BodyStatus ParseBodyStatus(QByteArray const& body);

// The code of a code text (up to its first zero byte); ErrorUnknown for any text outside the table.
ErrorCode ConvertErrorCode(QByteArray const& code);

} // namespace Vorlix::Dizovi
