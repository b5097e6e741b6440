#include "Capture/CaptureSource/AudioCaptureSourceWithEffects.h"

#include <algorithm>
#include <limits>
#include <mutex>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <corebase/NotNull.h>
#include <glog/logging.h>
#include <libTWUtilCommon/GlobalEventListener.h>
#include <libVorlixAudIO/AudioDeviceManager.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace Vorlix::Tarnwell {

namespace {

constexpr long long kMaxSoundSeconds = 10;

struct ClickRecord
{
    long long pressTime = 0;
    long long releaseTime = 0;
    std::uint64_t pressPosition = 0;
    std::uint64_t releasePosition = 0;
    bool finished = false;
};

std::string quoted(const QString& path)
{
    return "\"" + path.toStdString() + "\"";
}

// Adds `sound` from `position` into the last k frames of the packet; returns k.
std::uint64_t mixSound(std::int16_t* samples, std::uint64_t frames, int channels, long long from, long long end,
    int sampleRate, const std::vector<std::int16_t>& sound, std::uint64_t position, float gain)
{
    const auto n = static_cast<std::uint64_t>(static_cast<double>(end - from) / 1000000.0 * sampleRate);
    const std::uint64_t k = std::min(n, frames);
    if (k == 0)
        return 0;
    const std::uint64_t first = frames - k;
    const std::uint64_t m = std::min<std::uint64_t>(k, sound.size() - position);
    for (std::uint64_t i = 0; i < m; ++i) {
        const int v = static_cast<int>(static_cast<float>(sound[position + i]) * gain);
        std::int16_t* frame = samples + (first + i) * channels;
        for (int c = 0; c < channels; ++c)
            frame[c] = static_cast<std::int16_t>(std::clamp(frame[c] + v, -32768, 32767));
    }
    return k;
}

} // namespace

class AudioCaptureSourceWithEffects::Impl
{
public:
    class GlobalEventListener final : public Util::GlobalEventListener
    {
    public:
        GlobalEventListener(AudioCaptureSourceWithEffects::Impl& owner, const std::shared_ptr<ICaptureClock>& clock)
            : Util::GlobalEventListener(clock)
            , owner(owner)
        {
            StartListening();
        }
        ~GlobalEventListener() override { StopListening(); }

        void OnMousePressed(QMouseEvent*, time_point time) override
        {
            if (owner.clock->GetStartTime().time_since_epoch().count() == 0)
                return;
            std::lock_guard<std::mutex> lock(owner.mutex);
            ClickRecord record;
            // The event's own time, on the time line of the packets' stamps.
            record.pressTime = time.time_since_epoch().count();
            owner.clicks.push_back(record);
            owner.eventsPending = true;
        }

        void OnMouseReleased(QMouseEvent*, time_point time) override
        {
            if (owner.clock->GetStartTime().time_since_epoch().count() == 0)
                return;
            std::lock_guard<std::mutex> lock(owner.mutex);
            if (owner.clicks.empty())
                return;
            owner.clicks.back().releaseTime = time.time_since_epoch().count();
            owner.eventsPending = true;
        }

        AudioCaptureSourceWithEffects::Impl& owner;
    };

    explicit Impl(const std::shared_ptr<ICaptureClock>& clock)
        : clock(clock)
        , listener(*this, clock)
    { }

    void checkSettings()
    {
        deviceUid = provider.uid;
        clickSoundsEnabled = settings.effects.useClickSounds;
        static const int rates[] = {11025, 22050, 44100, 48000, 96000};
        const int quality = settings.audio.quality;
        if (quality >= 0 && quality <= 9) {
            sampleRate = rates[quality / 2];
            mono = quality % 2 == 0;
        }
    }

    void initialize()
    {
        checkSettings();
        const QString folder = SoundsFolder();
        const QString& custom = settings.effects.custom;
        VLOG(30) << "AudioCaptureSourceWithEffects::Initialize() ...\nCLICK DOWN SOUND: "
                 << (custom.isEmpty() ? std::string("DEFAULT") : custom.toStdString());
        std::vector<std::int16_t> press, release;
        if (!custom.isEmpty()) {
            LoadWaveFile(custom, sampleRate, press);
        } else {
            LoadWaveFile(QDir(folder).filePath(QStringLiteral("clickdown.wav")), sampleRate, press);
            LoadWaveFile(QDir(folder).filePath(QStringLiteral("clickup.wav")), sampleRate, release);
        }
        std::lock_guard<std::mutex> lock(mutex);
        pressSound = std::move(press);
        releaseSound = std::move(release);
    }

    // The mutex held.
    void updateVolume()
    {
        const AudIO::AudioDeviceManager* manager = AudIO::AudioDeviceManager::Instance();
        // An input the manager does not know (a file or a test source) plays the clicks unscaled.
        const float master = manager->FindDeviceByUid(deviceUid).IsValid() ? manager->GetInputMasterVolume(deviceUid) : 1.0f;
        clickGain = settings.effects.volume * master;
    }

    // The mutex held.
    void mix(Proc::IDataAudio& packet)
    {
        const int channels = mono ? 1 : 2;
        const std::uint64_t bytes = packet.GetPlaneSize();
        const std::uint64_t frames = bytes / (2 * channels);
        const auto duration = static_cast<long long>(static_cast<double>(frames) / sampleRate * 1000000.0);
        const long long start = packet.GetTimeStamp();
        const long long end = start + duration;
        if (duration > longestPacket) {
            longestPacket = duration;
            LOG(INFO) << "MAX AUDIO PACKET DURATION (DEVICE ID: " << deviceUid << "): " << duration / 1000000.0;
        }
        auto* samples = reinterpret_cast<std::int16_t*>(packet.GetPlaneData(0));
        for (auto record = clicks.rbegin(); record != clicks.rend(); ++record) {
            const std::uint64_t pressBefore = record->pressPosition;
            if (record->pressTime < end && record->pressPosition < pressSound.size())
                record->pressPosition += mixSound(samples, frames, channels, record->pressTime, end, sampleRate,
                    pressSound, record->pressPosition, clickGain);
            if (record->releaseTime > 0 && record->releaseTime < end && pressBefore >= pressSound.size()
                && record->releasePosition < releaseSound.size())
                record->releasePosition += mixSound(samples, frames, channels, record->releaseTime, end, sampleRate,
                    releaseSound, record->releasePosition, clickGain);
            record->finished = (releaseSound.empty() && record->pressPosition >= pressSound.size())
                || (!releaseSound.empty() && record->releasePosition >= releaseSound.size());
        }
        clicks.erase(std::remove_if(clicks.begin(), clicks.end(), [](const ClickRecord& r) { return r.finished; }),
            clicks.end());
    }

    NotNull<std::shared_ptr<ICaptureClock>> clock;
    CaptureSettings settings;
    Provider provider;
    std::vector<std::int16_t> pressSound;
    std::vector<std::int16_t> releaseSound;
    std::vector<ClickRecord> clicks;
    std::mutex mutex;
    bool eventsPending = false;
    std::string deviceUid;
    bool clickSoundsEnabled = false;
    int sampleRate = 44100;
    bool mono = true;
    float clickGain = 1.0f;
    long long longestPacket = 0;
    bool firstReadPlain = true;
    bool firstReadEffects = true;
    GlobalEventListener listener; // last: its thread reaches the members above
};

AudioCaptureSourceWithEffects::AudioCaptureSourceWithEffects(
    const SP<IAudioCaptureSource>& source, const std::shared_ptr<ICaptureClock>& clock)
    : RefCountImpl(source)
    , d(std::make_unique<Impl>(clock))
{ }

AudioCaptureSourceWithEffects::~AudioCaptureSourceWithEffects() = default;

QString AudioCaptureSourceWithEffects::SoundsFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("resources/sounds"));
}

void AudioCaptureSourceWithEffects::SetSettings(const CaptureSettings& settings, const Provider& provider)
{
    VLOG(30) << "AudioCaptureSourceWithEffects::SetSettings() ...\n    DEVICE: NAME(" << provider.name << "), ID("
             << provider.id << "), UID(" << provider.uid << "), TYPE(" << provider.type << ")\n    SHOW CURSOR: "
             << settings.effects.showCursor << "\n    USE CLICK SOUNDS: " << settings.effects.useClickSounds
             << "\n    AUDIO QUALITY: " << settings.audio.quality;
    d->settings = settings;
    d->provider = provider;
    source()->SetSettings(settings, provider);
    d->initialize();
}

RefPtr<Proc::IDataAudio> AudioCaptureSourceWithEffects::Read()
{
    RefPtr<Proc::IDataAudio> packet = source()->Read();
    if (!d->clickSoundsEnabled) {
        if (d->firstReadPlain) {
            VLOG(30) << "AudioCaptureSourceWithEffects::Read() ...\n    FIRST READ FROM: NAME(" << d->provider.name
                     << "), UID(" << d->provider.uid << ")\n    DATA POINTER: " << static_cast<const void*>(packet.get());
            d->firstReadPlain = false;
        }
        return packet;
    }
    std::lock_guard<std::mutex> lock(d->mutex);
    if (d->eventsPending) {
        d->updateVolume();
        d->eventsPending = false;
    }
    if (packet)
        d->mix(*packet);
    if (d->firstReadPlain || d->firstReadEffects) {
        VLOG(30) << "AudioCaptureSourceWithEffects::Read() ...\n    FIRST READ WITH EFFECTS FROM: NAME("
                 << d->provider.name << "), UID(" << d->provider.uid
                 << ")\n    DATA POINTER: " << static_cast<const void*>(packet.get());
        d->firstReadPlain = d->firstReadEffects = false;
    }
    return packet;
}

bool AudioCaptureSourceWithEffects::LoadWaveFile(const QString& path, int sampleRate, std::vector<std::int16_t>& samples)
{
    samples.clear();
    // A local file and nothing else: the path never selects another protocol or a device.
    const QByteArray url = "file:" + QFileInfo(path).absoluteFilePath().toUtf8();
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* format = nullptr;
    int code = avformat_open_input(&format, url.constData(), nullptr, &options);
    av_dict_free(&options);
    if (code < 0) {
        LOG(ERROR) << "Can't read sound file " << quoted(path) << " (AVERROR: " << code << ")";
        return false;
    }
    struct Resources
    {
        AVFormatContext* format = nullptr;
        AVCodecContext* codec = nullptr;
        SwrContext* swr = nullptr;
        AVPacket* packet = nullptr;
        AVFrame* frame = nullptr;
        ~Resources()
        {
            av_frame_free(&frame);
            av_packet_free(&packet);
            swr_free(&swr);
            avcodec_free_context(&codec);
            avformat_close_input(&format);
        }
    } r;
    r.format = format;
    if ((code = avformat_find_stream_info(r.format, nullptr)) < 0) {
        LOG(ERROR) << "Can't get stream info from " << quoted(path) << " (AVERROR: " << code << ")";
        return false;
    }
    av_dump_format(r.format, 0, url.constData(), 0);
    const int stream = av_find_best_stream(r.format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (stream < 0) {
        LOG(ERROR) << "No audio stream in " << quoted(path);
        return false;
    }
    const AVCodecParameters* parameters = r.format->streams[stream]->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
    if (!decoder) {
        LOG(ERROR) << "Can't find decoder for " << quoted(path);
        return false;
    }
    r.codec = avcodec_alloc_context3(decoder);
    if (!r.codec)
        VORLIX_THROW(RuntimeException, "Can't create empty context");
    if (avcodec_parameters_to_context(r.codec, parameters) < 0)
        VORLIX_THROW(RuntimeException, "Can't fill codec context params");
    if ((code = avcodec_open2(r.codec, decoder, nullptr)) < 0) {
        LOG(ERROR) << "Can't open decoder for " << quoted(path) << " (AVERROR: " << code << ")";
        return false;
    }
    AVChannelLayout inLayout;
    if (r.codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || r.codec->ch_layout.nb_channels == 0)
        av_channel_layout_default(&inLayout, std::max(1, r.codec->ch_layout.nb_channels));
    else
        av_channel_layout_copy(&inLayout, &r.codec->ch_layout);
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    const auto describe = [&](std::ostream& out) {
        out << " (CHANNEL LAYOUT: " << (inLayout.order == AV_CHANNEL_ORDER_NATIVE ? inLayout.u.mask : 0)
            << "; SAMPLE FORMAT: " << r.codec->sample_fmt << "; SAMPLE RATE: " << r.codec->sample_rate;
    };
    if (swr_alloc_set_opts2(&r.swr, &mono, AV_SAMPLE_FMT_S16, sampleRate, &inLayout, r.codec->sample_fmt,
            r.codec->sample_rate, 0, nullptr) < 0
        || !r.swr) {
        std::ostringstream text;
        describe(text);
        LOG(ERROR) << "Can't create SwrContext for " << quoted(path) << text.str() << ")";
        av_channel_layout_uninit(&inLayout);
        return false;
    }
    if ((code = swr_init(r.swr)) < 0) {
        std::ostringstream text;
        describe(text);
        LOG(ERROR) << "Can't initialize SwrContext for " << quoted(path) << text.str() << "; AVERROR: " << code << ")";
        av_channel_layout_uninit(&inLayout);
        return false;
    }
    av_channel_layout_uninit(&inLayout);
    const std::size_t limit = static_cast<std::size_t>(sampleRate) * kMaxSoundSeconds;
    r.packet = av_packet_alloc();
    r.frame = av_frame_alloc();
    auto convert = [&](const std::uint8_t** input, int count) {
        const int capacity = static_cast<int>(
            av_rescale_rnd(swr_get_delay(r.swr, r.codec->sample_rate) + count, sampleRate, r.codec->sample_rate, AV_ROUND_UP));
        if (capacity <= 0)
            return;
        const std::size_t before = samples.size();
        samples.resize(before + static_cast<std::size_t>(capacity));
        auto* output = reinterpret_cast<std::uint8_t*>(samples.data() + before);
        const int converted = swr_convert(r.swr, &output, capacity, input, count);
        samples.resize(before + static_cast<std::size_t>(std::max(0, converted)));
    };
    auto drain = [&] {
        while (avcodec_receive_frame(r.codec, r.frame) >= 0 && samples.size() < limit) {
            convert(const_cast<const std::uint8_t**>(r.frame->extended_data), r.frame->nb_samples);
            av_frame_unref(r.frame);
        }
    };
    while (samples.size() < limit && av_read_frame(r.format, r.packet) >= 0) {
        if (r.packet->stream_index == stream && avcodec_send_packet(r.codec, r.packet) >= 0)
            drain();
        av_packet_unref(r.packet);
    }
    avcodec_send_packet(r.codec, nullptr);
    drain();
    convert(nullptr, 0); // what the resampler still holds
    if (samples.size() > limit)
        samples.resize(limit);
    return true;
}

} // namespace Vorlix::Tarnwell
