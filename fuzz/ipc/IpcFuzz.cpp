// Feeds arbitrary bytes to everything that reads what a peer sends: the packet reader (as a stream of packets),
// the MESSAGE, RESULT and STATUS body parsers, the field reader and the text command matcher.
#include <DefaultProtocol/DefaultProtocol.h>
#include <Dizovi/Commands.h>
#include <Dizovi/Packet.h>

#include <QBuffer>

#include <glog/logging.h>

#include <cstddef>
#include <cstdint>

namespace {

class Sink : public Vorlix::App::DefaultProtocolEvents
{
public:
    void OnOpenProject(const QString& path) override { total += path.size(); }
    void OnAddFiles(const QStringList& paths) override { total += paths.size(); }
    void OnErrorMessage(const QByteArray& message) override { total += message.size(); }
    long long total = 0;
};

void ParseBodies(const QByteArray& body)
{
    const auto message = Vorlix::Dizovi::ParseBodyMessage(body);
    const auto result = Vorlix::Dizovi::ParseBodyResult(body);
    const auto status = Vorlix::Dizovi::ParseBodyStatus(body);
    (void)message;
    (void)result;
    (void)status;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The readers log every failure; keep the fuzzer fast.
    FLAGS_minloglevel = google::GLOG_FATAL;
    FLAGS_logtostderr = true;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));

    QBuffer stream;
    stream.setData(bytes);
    stream.open(QIODevice::ReadOnly);
    // Every read consumes at least one byte or ends the stream.
    for (int packets = 0; packets < 64 && !stream.atEnd(); ++packets) {
        const Vorlix::Dizovi::Packet packet = Vorlix::Dizovi::ReadPacket(&stream);
        if (packet.IsComplete())
            ParseBodies(packet.body);
    }

    ParseBodies(bytes);
    QByteArray field;
    int pos = 0;
    Vorlix::Dizovi::ParseByteArray(bytes, field, pos);
    Vorlix::Dizovi::ConvertErrorCode(bytes);

    static Vorlix::App::DefaultProtocol protocol;
    static Sink sink;
    static const bool registered = (protocol.RegisterEventHandler(&sink), true);
    (void)registered;
    protocol.ParseMessageAndExecCallBack(bytes);
    return 0;
}
