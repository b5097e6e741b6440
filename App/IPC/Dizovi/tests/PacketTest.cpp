#include <Dizovi/ByteUtils.h>
#include <Dizovi/Commands.h>
#include <Dizovi/Packet.h>
#include <Dizovi/SocketName.h>

#include <ipctest/LogCapture.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>

#include <gtest/gtest.h>

using namespace Vorlix;
using namespace Vorlix::Dizovi;

namespace {

QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

Packet ReadFrom(const QByteArray& bytes, QBuffer* keep = nullptr)
{
    QBuffer local;
    QBuffer& buffer = keep ? *keep : local;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadPacket(&buffer);
}

QByteArray Field(const QByteArray& data)
{
    return PackNumber<int>(data.size()) + data;
}

// A packet with a header of our own making (sizes and CRCs as given).
QByteArray RawPacket(const QByteArray& header, const QByteArray& body, int headerSize, quint16 headerCrc)
{
    return signature + PackNumber<int>(headerSize) + PackNumber<unsigned short>(headerCrc) + header + body;
}

} // namespace

TEST(ByteUtilsTest, NumbersAndChecksums)
{
    EXPECT_EQ(CalcCRC("123456789"), Hex("6e90"));
    EXPECT_EQ(CalcCRC(QByteArray()), Hex("0000"));
    EXPECT_EQ(Crc16("123456789"), qChecksum("123456789", 9));
    EXPECT_EQ(PackNumber<int>(1), Hex("01000000"));
    EXPECT_EQ(PackNumber<long long>(1), Hex("0100000000000000"));
    EXPECT_EQ(PackNumber<unsigned short>(0x906E), Hex("6e90"));
    EXPECT_EQ(PackNumber<int>(-2), Hex("feffffff"));
    EXPECT_EQ(UnpackNumber<long long>(PackNumber<long long>(-1234567890123LL).constData()), -1234567890123LL);
}

TEST(ByteUtilsTest, ReadDataWithTimeoutReturnsWhatCameOnShortInput)
{
    Klipwerk::Test::LogCapture log(google::GLOG_ERROR);
    QBuffer buffer;
    buffer.setData("abc");
    buffer.open(QIODevice::ReadOnly);
    EXPECT_EQ(ReadDataWithTimeout(&buffer, 2, 10), QByteArray("ab"));
    EXPECT_EQ(ReadDataWithTimeout(&buffer, 5, 10), QByteArray("c"));
    EXPECT_TRUE(log.Contains("Could't read 5 bytes. Have read only 1 (TIMEOUT)"));
}

TEST(PacketTest, LayoutIsByteExact)
{
    const QByteArray body = CreateBodyMessage(5, QByteArray(), "abc");
    EXPECT_EQ(body,
        Hex("0500000000000000"
            "00000000"
            "03000000")
            + "abc");
    EXPECT_EQ(body.size(), 19);

    const QByteArray packet = CreatePacket("ctx", "MESSAGE", body);
    const QByteArray header
        = Hex("03000000") + "ctx" + Hex("07000000") + "MESSAGE" + PackNumber<int>(19) + CalcCRC(body);
    EXPECT_EQ(header.size(), 14 + 3 + 7);
    EXPECT_EQ(packet,
        QByteArray("<VORLIX:DIZOVI:IPC:1.0>") + PackNumber<int>(header.size()) + CalcCRC(header) + header + body);
    EXPECT_EQ(signature.size(), 23);
}

TEST(PacketTest, RoundTripAndSkippingJunkBeforeTheMarker)
{
    const QByteArray body = CreateBodyMessage(9, "to", "payload");
    const QByteArray packet = CreatePacket("ctx", commandMessage, body);

    for (const QByteArray& prefix :
        {QByteArray(), QByteArray("xy<"), QByteArray("<VORLIX:DIZ<<"), QByteArray(64, '<')}) {
        const Packet read = ReadFrom(prefix + packet);
        EXPECT_TRUE(read.IsComplete()) << prefix.constData();
        EXPECT_EQ(read.contextName, QByteArray("ctx"));
        EXPECT_EQ(read.command, commandMessage);
        EXPECT_EQ(read.headerSize, 14 + 3 + 7);
        EXPECT_EQ(read.bodySize, body.size());
        EXPECT_EQ(read.body, body);
        EXPECT_FALSE(read.oversized);
    }
}

TEST(PacketTest, ReaderResynchronisesAfterABrokenPacket)
{
    Klipwerk::Test::LogCapture log(google::GLOG_ERROR);
    QByteArray broken = CreatePacket("ctx", commandMessage, CreateBodyMessage(1, "", "first"));
    broken[broken.size() - 1] = 'X'; // body CRC no longer matches
    QByteArray badHeader = CreatePacket("ctx", commandMessage, CreateBodyMessage(2, "", "second"));
    badHeader[30] = static_cast<char>(badHeader[30] ^ 0x55); // header CRC no longer matches
    const QByteArray good = CreatePacket("ctx", commandMessage, CreateBodyMessage(3, "", "third"));

    QBuffer buffer;
    buffer.setData(broken + badHeader + good);
    buffer.open(QIODevice::ReadOnly);

    const Packet first = ReadPacket(&buffer);
    EXPECT_FALSE(first.IsComplete());
    EXPECT_EQ(first.command, commandMessage);
    EXPECT_TRUE(first.body.isEmpty());
    EXPECT_GT(first.bodySize, 3);

    const Packet second = ReadPacket(&buffer);
    EXPECT_FALSE(second.IsComplete());
    EXPECT_TRUE(second.command.isEmpty());

    // The body of the packet with the bad header is skipped by the next marker search.
    const Packet third = ReadPacket(&buffer);
    ASSERT_TRUE(third.IsComplete());
    EXPECT_EQ(ParseBodyMessage(third.body).payload, QByteArray("third"));
    EXPECT_EQ(log.Count("Invalid body checksum "), 1);
    EXPECT_EQ(log.Count("Invalid header checksum "), 1);
}

TEST(PacketTest, IncompleteHeaders)
{
    Klipwerk::Test::LogCapture log(google::GLOG_ERROR);
    struct Case
    {
        const char* name;
        QByteArray bytes;
        qint32 headerSize;
        bool oversized;
        const char* logged;
    };
    const QByteArray emptyHeader = Field("") + Field("") + PackNumber<int>(0) + CalcCRC("");
    const QByteArray shortHeader = Field("c") + Field("MESSAGE"); // ends before the body size and CRC
    const QByteArray negative = PackNumber<int>(-5) + QByteArray(10, 'a');
    const Case cases[] = {
        {"empty context and command", RawPacket(emptyHeader, "", 14, Crc16(emptyHeader)), 14, false, nullptr},
        {"header size 13", RawPacket(QByteArray(13, 'h'), "", 13, 0), 13, false, nullptr},
        {"negative header size", RawPacket("", "", -1, 0), -1, false, nullptr},
        {"oversized header", RawPacket("", "", kMaxHeaderSize + 1, 0), kMaxHeaderSize + 1, true, "above the limit"},
        {"header without body size",
            RawPacket(shortHeader + "pad", "", shortHeader.size() + 3, Crc16(shortHeader + "pad")),
            shortHeader.size() + 3, false, "Can't parse a body size"},
        {"negative field length", RawPacket(negative, "", negative.size(), Crc16(negative)), negative.size(), false,
            "Can't parse a context name"},
        {"truncated size", signature + "\x01\x02", 0, false, "Can't read a header size: 0"},
    };
    for (const Case& c : cases) {
        log.Clear();
        const Packet read = ReadFrom(c.bytes);
        EXPECT_FALSE(read.IsComplete()) << c.name;
        EXPECT_TRUE(read.body.isEmpty()) << c.name;
        EXPECT_EQ(read.headerSize, c.headerSize) << c.name;
        EXPECT_EQ(read.oversized, c.oversized) << c.name;
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.name;
        }
    }
}

TEST(PacketTest, OversizedBodyIsNotRead)
{
    const QByteArray header = Field("c") + Field("MESSAGE") + PackNumber<int>(kMaxBodySize + 1) + CalcCRC("");
    const Packet read = ReadFrom(RawPacket(header, "tail", header.size(), Crc16(header)));
    EXPECT_TRUE(read.oversized);
    EXPECT_FALSE(read.IsComplete());
    EXPECT_EQ(read.bodySize, kMaxBodySize + 1);
}

TEST(PacketTest, BodyOfThreeBytesIsNeverRead)
{
    const QByteArray packet = CreatePacket("c", commandStatus, "abc");
    QBuffer buffer;
    const Packet read = ReadFrom(packet, &buffer);
    EXPECT_EQ(read.bodySize, 3);
    EXPECT_FALSE(read.IsComplete());
    EXPECT_EQ(buffer.bytesAvailable(), 3);
}

TEST(PacketTest, ParseByteArray)
{
    struct Case
    {
        QByteArray data;
        bool ok;
        QByteArray out;
        int advance;
    };
    const Case cases[] = {
        {Hex("00000000"), true, "", 4},
        {Hex("000000"), false, "", 0},
        {Hex("03000000") + "abcdef", true, "abc", 7},
        {Hex("05000000") + "abc", false, "", 0},
        {Hex("ffffffff") + "abc", false, "", 0},
        {Hex("ffffff7f") + "abc", false, "", 0},
    };
    for (const Case& c : cases) {
        QByteArray out;
        int pos = 10;
        EXPECT_EQ(ParseByteArray(c.data, out, pos), c.ok) << c.data.toHex().constData();
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(pos, 10 + c.advance);
    }
}

TEST(CommandsTest, MessageBodies)
{
    Klipwerk::Test::LogCapture log(google::GLOG_ERROR);
    const BodyMessage whole = ParseBodyMessage(CreateBodyMessage(-7, "name", QByteArray("a\0b", 3)));
    EXPECT_EQ(whole.id, -7);
    EXPECT_EQ(whole.name, QByteArray("name"));
    EXPECT_EQ(whole.payload, QByteArray("a\0b", 3));

    const QByteArray cut = CreateBodyMessage(4, "to", "payload").left(8 + 4 + 2 + 4 + 3);
    const BodyMessage partial = ParseBodyMessage(cut);
    EXPECT_EQ(partial.id, 4);
    EXPECT_EQ(partial.name, QByteArray("to"));
    EXPECT_TRUE(partial.payload.isEmpty());
    EXPECT_TRUE(log.Contains("Can't parse a message"));

    for (int size = 4; size < 8; ++size) {
        const BodyMessage tooShort = ParseBodyMessage(QByteArray(size, '\x7f'));
        EXPECT_EQ(tooShort.id, 0);
        EXPECT_TRUE(tooShort.name.isEmpty());
    }
    const BodyMessage noName = ParseBodyMessage(PackNumber<long long>(3) + Hex("0a000000") + "ab");
    EXPECT_EQ(noName.id, 3);
    EXPECT_TRUE(log.Contains("Can't parse a client name"));
}

TEST(CommandsTest, StatusBodies)
{
    const BodyStatus names {"A", "B"};
    EXPECT_EQ(ParseBodyStatus(CreateBodyStatus(names)), names);
    struct Case
    {
        const char* name;
        QByteArray body;
    };
    const Case malformed[] = {
        {"zero members", Hex("00000000")},
        {"too short", Hex("0100")},
        {"two announced, one field", Hex("02000000") + Field("A") + Hex("0000")},
        {"negative count", Hex("ffffffff") + Field("A")},
        {"huge count", Hex("ffffff7f") + Field("A")},
        {"field past the end", Hex("01000000") + Hex("09000000") + "A"},
    };
    for (const Case& c : malformed)
        EXPECT_TRUE(ParseBodyStatus(c.body).empty()) << c.name;
}

TEST(CommandsTest, ResultCodes)
{
    struct Case
    {
        QByteArray text;
        ErrorCode code;
    };
    const Case cases[] = {
        {"OK", NoError},
        {"NOT SENT", ErrorNotSent},
        {"NOT WRITTEN", ErrorNotWritten},
        {"NO RECIPIENT", ErrorNoRecipient},
        {"UNKNOWN", ErrorUnknown},
        {"ok", ErrorUnknown},
        {QByteArray("OK\0junk", 7), NoError},
        {"", ErrorUnknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertErrorCode(c.text), c.code) << c.text.constData();

    EXPECT_EQ(GetErrorString(NoError), QStringLiteral("OK"));
    EXPECT_EQ(GetErrorString(ErrorNotWritten), QStringLiteral("NOT WRITTEN"));
    EXPECT_EQ(GetErrorString(ErrorNoRecipient), QStringLiteral("NO RECIPIENT"));
    EXPECT_EQ(GetErrorString(ErrorUnknown), QStringLiteral("UNKNOWN"));
    EXPECT_EQ(GetErrorString(static_cast<ErrorCode>(7)), QStringLiteral("UNKNOWN"));
    EXPECT_EQ(GetErrorCodes().size(), 4u);

    const BodyResult result = ParseBodyResult(CreateBodyResult(12, "NO RECIPIENT", QByteArray("why\0not", 7)));
    EXPECT_EQ(result.id, 12);
    EXPECT_EQ(result.code, ErrorNoRecipient);
    EXPECT_EQ(result.description, QStringLiteral("why"));
    const BodyResult noCode = ParseBodyResult(PackNumber<long long>(8) + Hex("ff"));
    EXPECT_EQ(noCode.id, 8);
    EXPECT_EQ(noCode.code, ErrorUnknown);
}

TEST(SocketNameTest, RecipeAndPrivacyPerUser)
{
    const QByteArray digest = QCryptographicHash::hash("vorlix:dizovi:ipc:1.0501:X", QCryptographicHash::Sha1).toHex();
    const QString expected = GetSocketFolder() + "/" + QString::fromLatin1(digest);
    EXPECT_EQ(GetSocketName("X", 501), expected);
    EXPECT_NE(GetSocketName("X", 501), GetSocketName("X", 502));
    EXPECT_NE(GetSocketName("X", 501), GetSocketName("Y", 501));
    EXPECT_EQ(GetSocketName("X").size(), expected.size());
}
