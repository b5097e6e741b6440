#include "Core/FileParserImpl.h"

#include "Core/Orientation.h"
#include "Core/TrackInfo.h"

#include <boost/exception/diagnostic_information.hpp>
#include <glog/logging.h>

#include <formatconf/IFormatCodecAudio.h>
#include <formatconf/IFormatCodecVideo.h>
#include <libSettings/SettingsFilters.h>
#include <mediaclient/ClientAPI.h>
#include <mediahub/CoreManager.h>
#include <procbase/IStreamReader.h>
#include <procbase/ImplNames.h>

#include <algorithm>

namespace Core {

namespace {

using Vorlix::RefPtr;
namespace Conf = Vorlix::Conf;
namespace Proc = Vorlix::Proc;

std::string textOf(Vorlix::Core::Property const& tree, char const* tag)
{
    Vorlix::Core::Property const* child = tree.FindChild(tag);
    return child ? child->GetString().value_or(std::string()) : std::string();
}

long long integerOf(Vorlix::Core::Property const& tree, char const* tag)
{
    Vorlix::Core::Property const* child = tree.FindChild(tag);
    return child ? child->GetInt().value_or(0) : 0;
}

bool flagOf(Vorlix::Core::Property const& tree, char const* tag)
{
    Vorlix::Core::Property const* child = tree.FindChild(tag);
    return child && child->GetBool().value_or(false);
}

std::string codecIdOf(RefPtr<Proc::IStreamRaw> const& raw)
{
    return textOf(raw->GetFormatCodec()->GetProperty(), Conf::IFormatCodec::TAG_CODEC_ID);
}

bool isImage(RefPtr<Conf::IFormatCodecVideo const> const& codec)
{
    return codec && flagOf(codec->GetProperty(), Conf::IFormatCodecVideo::TAG_IMAGE_FLAG);
}

} // namespace

FileParserImpl::FileParserImpl(Types::String const& path, Vorlix::Core::CoreManager& coreManager)
    : m_path(path)
    , m_coreManager(coreManager)
{ }

FileParserImpl::~FileParserImpl() = default;

void FileParserImpl::execute()
{
    try {
        RefPtr<Proc::IStreamReader> source = Vorlix::ClientAPI::OpenSource(m_path.toUtf8().toStdString());
        RefPtr<Conf::IFormatFile const> format = source->GetFormatFile();
        Vorlix::Core::Property const tree = format->GetProperty();
        // Protected files are not ours to open.
        if (!textOf(tree, Conf::IFormatFile::TAG_ENCRYPTION).empty())
            return;
        m_format = textOf(tree, Conf::IFormatFile::TAG_CONTAINER);
        m_size = integerOf(tree, Conf::IFormatFile::TAG_FORMAT_FILE_SIZE);
        m_length = source->GetDuration() / 1000;

        m_streamInfos = Vorlix::Tarnwell::FormatFile::GetStreamInfo(format);
        // Metadata counts only when it describes every stream.
        if (static_cast<int>(m_streamInfos.size()) != source->GetStreamCount())
            m_streamInfos.clear();

        for (auto const& [index, raw] : filterStreams(source)) {
            if (raw->GetMediaType() == Proc::IStreamRaw::MediaVideo)
                extractVideoTrack(index, raw);
            else if (raw->GetMediaType() == Proc::IStreamRaw::MediaAudio)
                extractAudioTrack(index, raw);
        }
    } catch (std::exception const&) {
        m_exceptions.push_back(std::current_exception());
    }
}

bool FileParserImpl::isSupported(std::string const& codecId) const
{
    return !m_coreManager.GetCodecFactory()->GetCodecNames(codecId, false, true).empty();
}

FileParserImpl::Selected FileParserImpl::filterStreams(RefPtr<Proc::IStreamReader> const& source) const
{
    Selected video;
    Selected audio;
    for (int index = 0; index < source->GetStreamCount(); ++index) {
        RefPtr<Proc::IStreamRaw> raw = source->GetStream(index);
        RefPtr<Conf::IFormatCodec const> codec = raw->GetFormatCodec();
        if (!codec || !codec->GetProperty().HasChild(Conf::IFormatCodec::TAG_CODEC_ID))
            continue;
        if (!isSupported(codecIdOf(raw)))
            continue;
        if (raw->GetMediaType() == Proc::IStreamRaw::MediaAudio)
            audio.emplace_back(index, raw);
        else if (raw->GetMediaType() == Proc::IStreamRaw::MediaVideo)
            video.emplace_back(index, raw);
    }

    // Motion JPEG goes last (often a camera's preview stream), by swapping from both ends.
    auto isMjpeg = [](auto const& entry) { return codecIdOf(entry.second) == Conf::IFormatCodecVideo::CODEC_ID_MJPEG; };
    std::size_t front = 0;
    std::size_t back = video.empty() ? 0 : video.size() - 1;
    while (front < back) {
        while (front < back && !isMjpeg(video[front]))
            ++front;
        while (front < back && isMjpeg(video[back]))
            --back;
        if (front < back) {
            std::swap(video[front], video[back]);
            ++front;
            --back;
        }
    }

    video.insert(video.end(), audio.begin(), audio.end());
    return video;
}

void FileParserImpl::extractVideoTrack(int index, RefPtr<Proc::IStreamRaw> const& raw)
{
    auto rawCodec = boost::dynamic_pointer_cast<Conf::IFormatCodecVideo const>(raw->GetFormatCodec());
    std::string const codecId = codecIdOf(raw);
    auto codecFactory = m_coreManager.GetCodecFactory();
    auto filterFactory = m_coreManager.GetFilterFactory();

    if (codecId == Conf::IFormatCodecVideo::CODEC_ID_JPEG2000) {
        // Some of these decode to nothing; such a stream is left out quietly.
        RefPtr<Proc::IStreamVideo> probe = codecFactory->CreateDecoderVideo(raw);
        if (!probe || !probe->Read())
            return;
    }

    RefPtr<Proc::IStreamVideo> stream;
    try {
        stream = codecFactory->CreateDecoderVideo(raw);
        if (stream && !isImage(stream->GetFormatCodec())) {
            stream
                = filterFactory->CreateFilterVideo(stream, Proc::SettingsDeinterlace(0, 1), Proc::ImplNames::DEFAULT);
            if (stream)
                stream = filterFactory->CreateFilterVideo(
                    stream, Proc::SettingsFilterDurationTrimmer(m_length * 1000), Proc::ImplNames::DEFAULT);
        }
    } catch (std::exception const& error) {
        LOG(ERROR) << "Can not read create decoder for video stream." << boost::diagnostic_information(error);
        m_exceptions.push_back(std::current_exception());
    }

    bool appended = false;
    if (stream) {
        stream->ReleaseInternalData();
        Media::File::Track::Video track;
        track.file = nullptr;
        track.index = index;
        Vorlix::Core::Property const tree = rawCodec ? rawCodec->GetProperty() : Vorlix::Core::Property();
        track.isImage = flagOf(tree, Conf::IFormatCodecVideo::TAG_IMAGE_FLAG);
        track.codecId = codecId;
        track.bitrate = static_cast<int>(integerOf(tree, Conf::IFormatCodec::TAG_BITRATE));
        if (Vorlix::Core::Property const* fps = tree.FindChild(Conf::IFormatCodecVideo::TAG_FPS)) {
            Vorlix::Core::Ratio const rate = fps->GetRatio().value_or(Vorlix::Core::Ratio {0, 1});
            track.frameRateN = static_cast<int>(rate.num);
            track.frameRateD = static_cast<int>(rate.den);
        }
        int const orientation = track.isImage
            ? Orientation::imageOrientation(m_path.toUtf8().toStdString(), stream->GetFormatCodec())
            : Orientation::videoOrientation(stream);
        Conf::FrameInfo const info = rawCodec ? rawCodec->GetFrameInfo() : Conf::FrameInfo();
        if (Orientation::swapsAxes(orientation)) {
            track.width = static_cast<int>(info.height);
            track.height = static_cast<int>(info.width);
            track.aspectX = info.aspectY;
            track.aspectY = info.aspectX;
        } else {
            track.width = static_cast<int>(info.width);
            track.height = static_cast<int>(info.height);
            track.aspectX = info.aspectX;
            track.aspectY = info.aspectY;
        }
        m_videoTracks.append(track);
        appended = true;
    }
    m_videoStreams.insert(index, stream);
    if (!m_streamInfos.empty() && appended)
        m_preset.video2info.emplace(m_videoTracks.size() - 1, createTrackInfo(m_streamInfos.at(index)));
}

void FileParserImpl::extractAudioTrack(int index, RefPtr<Proc::IStreamRaw> const& raw)
{
    auto codec = boost::dynamic_pointer_cast<Conf::IFormatCodecAudio const>(raw->GetFormatCodec());
    Vorlix::Core::Property const tree = codec ? codec->GetProperty() : Vorlix::Core::Property();
    Media::File::Track::Audio track;
    track.file = nullptr;
    track.index = index;
    track.codecId = codecIdOf(raw);
    track.bitrate = static_cast<int>(integerOf(tree, Conf::IFormatCodec::TAG_BITRATE));
    if (codec) {
        track.channelLayout = static_cast<Media::Audio::ChannelLayout>(codec->GetChannelLayout());
        track.sampleFormat = static_cast<Media::Audio::SampleFormat>(codec->GetSampleFormat());
    }
    track.sampleRate = static_cast<int>(integerOf(tree, Conf::IFormatCodecAudio::TAG_SAMPLE_RATE));
    m_audioTracks.append(track);
    if (!m_streamInfos.empty())
        m_preset.audio2info.emplace(m_audioTracks.size() - 1, createTrackInfo(m_streamInfos.at(index)));

    RefPtr<Proc::IStreamAudio> stream;
    try {
        stream = m_coreManager.GetCodecFactory()->CreateDecoderAudio(raw);
        if (stream)
            stream = m_coreManager.GetFilterFactory()->CreateFilterAudio(
                stream, Proc::SettingsFilterDurationTrimmer(m_length * 1000), Proc::ImplNames::DEFAULT);
    } catch (std::exception const& error) {
        LOG(ERROR) << "Can not read create decoder for audio stream." << boost::diagnostic_information(error);
        m_exceptions.push_back(std::current_exception());
    }
    if (stream)
        stream->ReleaseInternalData();
    m_audioStreams.insert(index, stream);
}

} // namespace Core
