#include "Dizovi/Commands.h"

#include "Dizovi/ByteUtils.h"
#include "Dizovi/Packet.h"

#include <glog/logging.h>

namespace Vorlix::Dizovi {

const QByteArray commandMessage("MESSAGE");
const QByteArray commandResult("RESULT");
const QByteArray commandStatus("STATUS");

const QByteArray noError("OK");
const QByteArray errorUnknown("UNKNOWN");
const QByteArray errorNotSent("NOT SENT");
const QByteArray errorNotWritten("NOT WRITTEN");
const QByteArray errorNoRecipient("NO RECIPIENT");

namespace {

QByteArray Field(QByteArray const& data)
{
    return PackNumber<int>(data.size()) + data;
}

QByteArray UpToZero(QByteArray const& data)
{
    const int zero = data.indexOf('\0');
    return zero < 0 ? data : data.left(zero);
}

} // namespace

const std::map<QByteArray, ErrorCode>& GetErrorCodes()
{
    static const std::map<QByteArray, ErrorCode> errorCodes = {
        {QByteArray("OK"), NoError},
        {QByteArray("NOT SENT"), ErrorNotSent},
        {QByteArray("NOT WRITTEN"), ErrorNotWritten},
        {QByteArray("NO RECIPIENT"), ErrorNoRecipient},
    };
    return errorCodes;
}

QString GetErrorString(ErrorCode code)
{
    for (const auto& entry : GetErrorCodes()) {
        if (entry.second == code)
            return QString::fromLatin1(entry.first);
    }
    return QStringLiteral("UNKNOWN");
}

ErrorCode ConvertErrorCode(QByteArray const& code)
{
    const auto& codes = GetErrorCodes();
    const auto found = codes.find(UpToZero(code));
    return found == codes.end() ? ErrorUnknown : found->second;
}

QByteArray CreateBodyMessage(MessageId id, QByteArray const& name, QByteArray const& payload)
{
    return PackNumber<long long>(id) + Field(name) + Field(payload);
}

QByteArray CreateBodyResult(MessageId id, QByteArray const& code, QByteArray const& description)
{
    return PackNumber<long long>(id) + Field(code) + Field(description);
}

QByteArray CreateBodyStatus(BodyStatus const& names)
{
    QByteArray body = PackNumber<int>(static_cast<int>(names.size()));
    for (const QByteArray& name : names)
        body += Field(name);
    return body;
}

BodyMessage ParseBodyMessage(QByteArray const& body)
{
    BodyMessage message;
    // A body too short for its id carries nothing usable.
    if (body.size() < 8) {
        LOG(ERROR) << "Can't parse a message id";
        return message;
    }
    message.id = UnpackNumber<qint64>(body.constData());
    int pos = 8;
    if (!ParseByteArray(body.mid(pos), message.name, pos)) {
        LOG(ERROR) << "Can't parse a client name";
        message.name.clear();
        return message;
    }
    if (!ParseByteArray(body.mid(pos), message.payload, pos)) {
        LOG(ERROR) << "Can't parse a message";
        message.payload.clear();
    }
    return message;
}

BodyResult ParseBodyResult(QByteArray const& body)
{
    BodyResult result;
    if (body.size() < 8) {
        LOG(ERROR) << "Can't parse a message id";
        return result;
    }
    result.id = UnpackNumber<qint64>(body.constData());
    int pos = 8;
    QByteArray code;
    QByteArray description;
    if (!ParseByteArray(body.mid(pos), code, pos)) {
        LOG(ERROR) << "Can't parse an error code";
        code.clear();
    } else if (!ParseByteArray(body.mid(pos), description, pos)) {
        LOG(ERROR) << "Can't parse an error description";
        description.clear();
    }
    result.code = ConvertErrorCode(code);
    result.description = QString::fromLatin1(UpToZero(description));
    return result;
}

BodyStatus ParseBodyStatus(QByteArray const& body)
{
    if (body.size() < 4)
        return {};
    const qint64 count = UnpackNumber<qint32>(body.constData());
    if (body.size() < count * 4 + 4)
        return {};
    if (count <= 0)
        return {};
    BodyStatus names;
    names.reserve(static_cast<std::size_t>(count));
    int pos = 4;
    for (qint64 index = 0; index < count; ++index) {
        QByteArray name;
        if (!ParseByteArray(body.mid(pos), name, pos))
            return {};
        names.push_back(name);
    }
    return names;
}

} // namespace Vorlix::Dizovi
