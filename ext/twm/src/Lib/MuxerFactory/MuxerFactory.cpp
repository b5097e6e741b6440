#include "MuxerFactory/MuxerFactory.h"

#include <formatconf/ExportTags.h>
#include <formatconf/IFormatFile.h>

namespace Vorlix::Tarnwell {

namespace {

// Muxer options that keep a file whose recorder was killed playable: every cluster or fragment goes
// to the file as soon as it is complete.
Core::Property recordingOptions(const std::string& container)
{
    Core::Property options(Conf::ExportTags::TAG_OPTIONS);
    options.SetChild("flush_packets", std::string("1"));
    if (container == "matroska") {
        // Audio-only files have no key frames to close clusters at.
        options.SetChild("cluster_time_limit", std::string("1000"));
    } else if (container == "mp4") {
        options.SetChild("movflags", std::string("+frag_keyframe+empty_moov+default_base_moof"));
        options.SetChild("frag_duration", std::string("1000000"));
    }
    return options;
}

} // namespace

MuxerFactory::MuxerFactory()
    : MuxerFactory(std::string())
{ }

MuxerFactory::MuxerFactory(const std::string& container, Platform platform)
    : m_container(std::make_unique<std::string>(container))
    , m_platform(std::move(platform))
{ }

MuxerFactory::~MuxerFactory() = default;

RefPtr<Proc::IMuxer> MuxerFactory::CreateMuxer(const ioPath& path, const std::string& metadata) const
{
    RefPtr<Conf::IFormatFile> format = Conf::IFormatFile::Create();
    Core::Property tree = format->GetProperty();
    tree.SetChild(Conf::IFormatFile::TAG_CONTAINER, *m_container);
    tree[Conf::ExportTags::TAG_OPTIONS] = recordingOptions(*m_container);
    // A recording: the header reaches the file together with the first media data.
    tree.SetChild(Conf::ExportTags::TAG_LIVE, true);
    format->SetProperty(tree);
    format->SetVorlixSpecificMetadata(metadata);
    return Make(format, path);
}

RefPtr<Proc::IMuxer> MuxerFactory::CreateMuxer(const ioPath& path, const RefPtr<const Conf::IPreset>& preset) const
{
    RefPtr<Conf::IFormatFile> format = Conf::IFormatFile::Create();
    if (preset)
        format->SetProperty(preset->GetFormatSettings());
    return Make(format, path);
}

RefPtr<Proc::IMuxer> MuxerFactory::Make(const RefPtr<Conf::IFormatFile>& format, const ioPath& path) const
{
    const RefPtr<Proc::IMuxerFactory> muxers = m_platform.muxers ? m_platform.muxers : Core::GetMuxerFactory();
    const RefPtr<Proc::IDataOutput> output
        = m_platform.outputs ? m_platform.outputs(path) : Core::DataOutputFF::Create(path);
    return muxers->CreateMuxer(format, output);
}

MkvMuxerFactory::MkvMuxerFactory()
    : MuxerFactory("matroska")
{ }

Mp4MuxerFactory::Mp4MuxerFactory()
    : MuxerFactory("mp4")
{ }

} // namespace Vorlix::Tarnwell
