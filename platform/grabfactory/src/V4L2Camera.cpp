#include "V4L2Camera.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>

#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>
#include <glog/logging.h>
#include <grabbase/CameraStream.h>
#include <grabbase/CaptureSession.h>
#include <timekit/Clock.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace Vorlix::CaptuRE::V4L2 {

namespace {

int xioctl(int fd, unsigned long request, void* argument)
{
    int result;
    do {
        result = ioctl(fd, request, argument);
    } while (result < 0 && errno == EINTR);
    return result;
}

void addRate(std::vector<Rational64>& rates, Rational64 rate)
{
    if (std::find(rates.begin(), rates.end(), rate) == rates.end())
        rates.push_back(rate);
}

// Sizes and rates of one node, merged over its pixel formats in the order the driver lists them.
std::vector<ModeListing> modesOf(int fd)
{
    std::vector<ModeListing> modes;
    v4l2_fmtdesc format {};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    for (format.index = 0; xioctl(fd, VIDIOC_ENUM_FMT, &format) == 0; ++format.index) {
        v4l2_frmsizeenum size {};
        size.pixel_format = format.pixelformat;
        for (size.index = 0; xioctl(fd, VIDIOC_ENUM_FRAMESIZES, &size) == 0; ++size.index) {
            if (size.type != V4L2_FRMSIZE_TYPE_DISCRETE)
                break;
            const unsigned width = size.discrete.width, height = size.discrete.height;
            auto mode = std::find_if(modes.begin(), modes.end(),
                [&](const ModeListing& m) { return m.width == width && m.height == height; });
            if (mode == modes.end())
                mode = modes.insert(modes.end(), ModeListing {width, height, {}});
            v4l2_frmivalenum interval {};
            interval.pixel_format = format.pixelformat;
            interval.width = width;
            interval.height = height;
            for (interval.index = 0; xioctl(fd, VIDIOC_ENUM_FRAMEINTERVALS, &interval) == 0; ++interval.index) {
                if (interval.type != V4L2_FRMIVAL_TYPE_DISCRETE)
                    break;
                // An interval of num/den seconds is den/num frames a second.
                addRate(mode->rates, Rational64 {interval.discrete.denominator, interval.discrete.numerator});
            }
        }
    }
    return modes;
}

class Mode final : public RefCountImpl<IBrightloomSettings>
{
public:
    Mode(const ModeListing& listing)
        : m_listing(listing)
        , m_rate(listing.rates.empty() ? Rational64 {} : listing.rates.front())
    { }

    int GetSupportedCaptureType() const override { return CaptureTypeVideo; }
    bool IsDefault() const override { return false; }
    std::string GetDisplayName() const override
    {
        return std::to_string(m_listing.width) + " x " + std::to_string(m_listing.height);
    }
    std::vector<Rational64> GetSupportedFrameRates() const override { return m_listing.rates; }
    Rational64 GetFrameRate() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_rate;
    }
    void SetFrameRate(std::int64_t numerator, std::int64_t denominator) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_rate = Rational64 {numerator, denominator};
    }
    unsigned width() const { return m_listing.width; }
    unsigned height() const { return m_listing.height; }

private:
    const ModeListing m_listing;
    mutable std::mutex m_mutex;
    Rational64 m_rate;
};

// Reads the node through libavdevice's video4linux2 input on a thread of its own and converts every
// picture to BGRA.
class Session final : public RefCountImpl<ICaptureSession>
{
public:
    Session(std::string path, const Mode& mode, std::shared_ptr<Time::IChronometer> chronometer)
        : m_path(std::move(path))
        , m_width(mode.width())
        , m_height(mode.height())
        , m_rate(mode.GetFrameRate())
        , m_chronometer(std::move(chronometer))
    { }

    std::string GetImplName() const override { return "video4linux2"; }
    std::vector<RefPtr<ICaptureSettings>> GetSystemSettings() const override { return {}; }

    void run(ICaptureSessionObserver* observer) override
    {
        RegisterEventHandler(observer);
        if (m_thread.joinable())
            return;
        m_stopping = false;
        m_thread = std::thread([this] { capture(); });
    }

    void shutdown() override
    {
        m_stopping = true;
        if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
            m_thread.join();
    }

private:
    ~Session() override { shutdown(); }

    static int interrupt(void* self) { return static_cast<Session*>(self)->m_stopping ? 1 : 0; }

    void capture()
    {
        avdevice_register_all();
        const AVInputFormat* input = av_find_input_format("video4linux2");
        AVFormatContext* format = avformat_alloc_context();
        format->interrupt_callback = {&Session::interrupt, this};
        AVDictionary* options = nullptr;
        av_dict_set(&options, "video_size", (std::to_string(m_width) + "x" + std::to_string(m_height)).c_str(), 0);
        if (m_rate.numerator > 0 && m_rate.denominator > 0)
            av_dict_set(&options, "framerate",
                (std::to_string(m_rate.numerator) + "/" + std::to_string(m_rate.denominator)).c_str(), 0);
        const int opened = input ? avformat_open_input(&format, m_path.c_str(), input, &options) : AVERROR_DEMUXER_NOT_FOUND;
        av_dict_free(&options);
        if (opened < 0) {
            LOG(ERROR) << "Cannot open the camera " << m_path << " (AVERROR: " << opened << ")";
            PerformAll(&ICaptureSessionObserver::handleError, this, ICaptureSessionObserver::ErrorDevice);
            return;
        }
        AVCodecContext* codec = nullptr;
        const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (index >= 0) {
            const AVCodecParameters* parameters = format->streams[index]->codecpar;
            if (const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id)) {
                codec = avcodec_alloc_context3(decoder);
                if (avcodec_parameters_to_context(codec, parameters) < 0 || avcodec_open2(codec, decoder, nullptr) < 0)
                    avcodec_free_context(&codec);
            }
        }
        if (!codec) {
            avformat_close_input(&format);
            PerformAll(&ICaptureSessionObserver::handleError, this, ICaptureSessionObserver::ErrorDevice);
            return;
        }
        RefPtr<Conf::IFormatCodecVideo> description = Conf::IFormatCodecVideo::Create();
        description->InitByFrameAspect(static_cast<unsigned>(codec->width), static_cast<unsigned>(codec->height), 1, 1);
        description->SetFrameRate(m_rate.numerator, m_rate.denominator);
        description->SetPixelFormat(PixFmt::BGRA);
        RefPtr<CameraStream> stream(new CameraStream(description));
        RefPtr<CameraStreamProvider> provider(new CameraStreamProvider(stream));
        PerformAll(&ICaptureSessionObserver::captureStarted, this, RefPtr<IStreamProvider<Proc::IStreamAudio>>(),
            RefPtr<IStreamProvider<Proc::IStreamVideo>>(provider));

        AVPacket* packet = av_packet_alloc();
        AVFrame* picture = av_frame_alloc();
        SwsContext* scaler = nullptr;
        while (!m_stopping && av_read_frame(format, packet) >= 0) {
            const long long stamp = m_chronometer->GetCurrentTimeStamp();
            if (packet->stream_index == index && avcodec_send_packet(codec, packet) >= 0) {
                while (avcodec_receive_frame(codec, picture) >= 0) {
                    scaler = sws_getCachedContext(scaler, picture->width, picture->height,
                        static_cast<AVPixelFormat>(picture->format), picture->width, picture->height, AV_PIX_FMT_BGRA,
                        SWS_BILINEAR, nullptr, nullptr, nullptr);
                    RefPtr<Proc::IDataVideo> frame = Proc::DataVideoFF::Create(
                        PixFmt::BGRA, Conf::FrameInfo(static_cast<unsigned>(picture->width), static_cast<unsigned>(picture->height)));
                    std::uint8_t* planes[1] = {frame->GetPlaneData(0)};
                    const int strides[1] = {frame->GetLineSize(0)};
                    if (scaler)
                        sws_scale(scaler, picture->data, picture->linesize, 0, picture->height, planes, strides);
                    frame->SetTimeStamp(stamp);
                    stream->Push(frame);
                    av_frame_unref(picture);
                }
            }
            av_packet_unref(packet);
        }
        sws_freeContext(scaler);
        av_frame_free(&picture);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        stream->Terminate();
        PerformAll(&ICaptureSessionObserver::captureStopped, this);
    }

    const std::string m_path;
    const unsigned m_width;
    const unsigned m_height;
    const Rational64 m_rate;
    const std::shared_ptr<Time::IChronometer> m_chronometer;
    std::atomic<bool> m_stopping {false};
    std::thread m_thread;
};

class Device final : public RefCountImpl<ICaptureDevice>
{
public:
    explicit Device(const NodeInfo& node)
        : m_node(node)
    {
        for (const ModeListing& mode : node.modes)
            m_modes.push_back(RefPtr<ICaptureSettings>(new Mode(mode)));
    }

    std::string GetID() const override { return m_node.uid; }
    std::string GetDisplayName() const override { return m_node.name; }
    std::string GetImplName() const override { return "video4linux2"; }
    int GetSupportedCaptureType() const override { return CaptureTypeVideo; }
    std::vector<RefPtr<ICaptureSettings>> GetAvailableSettings(int captureType) const override
    {
        return captureType == CaptureTypeVideo ? m_modes : std::vector<RefPtr<ICaptureSettings>>();
    }
    RefPtr<ICaptureSession> CreateSession(const CaptureSessionInitializer& initializer) override
    {
        if (initializer.units.empty())
            return nullptr;
        const auto* mode = dynamic_cast<const Mode*>(initializer.units.front().GetSettings().get());
        if (!mode)
            return nullptr;
        return RefPtr<ICaptureSession>(new Session(m_node.path, *mode, initializer.chronometer));
    }

private:
    const NodeInfo m_node;
    std::vector<RefPtr<ICaptureSettings>> m_modes;
};

} // namespace

std::vector<NodeInfo> ListCaptureNodes()
{
    // The stable names first, so that a camera keeps its uid across reboots and ports.
    std::vector<std::pair<std::string, std::string>> candidates; // path, uid
    const QFileInfoList byId = QDir(QStringLiteral("/dev/v4l/by-id")).entryInfoList(QDir::System | QDir::Files);
    for (const QFileInfo& link : byId)
        candidates.emplace_back(link.canonicalFilePath().toStdString(), link.fileName().toStdString());
    const QFileInfoList nodes
        = QDir(QStringLiteral("/dev")).entryInfoList({QStringLiteral("video*")}, QDir::System, QDir::Name);
    for (const QFileInfo& node : nodes) {
        const std::string path = node.absoluteFilePath().toStdString();
        if (std::none_of(candidates.begin(), candidates.end(), [&](const auto& c) { return c.first == path; }))
            candidates.emplace_back(path, path);
    }
    std::vector<NodeInfo> result;
    for (const auto& [path, uid] : candidates) {
        const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
        if (fd < 0)
            continue;
        v4l2_capability capability {};
        if (xioctl(fd, VIDIOC_QUERYCAP, &capability) == 0) {
            const std::uint32_t caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps
                                                                                        : capability.capabilities;
            // Metadata and output nodes of the same camera are left out.
            if (caps & V4L2_CAP_VIDEO_CAPTURE)
                result.push_back(NodeInfo {path, uid, reinterpret_cast<const char*>(capability.card), modesOf(fd)});
        }
        ::close(fd);
    }
    return result;
}

RefPtr<ICaptureDevice> MakeDevice(const NodeInfo& node)
{
    return RefPtr<ICaptureDevice>(new Device(node));
}

} // namespace Vorlix::CaptuRE::V4L2
