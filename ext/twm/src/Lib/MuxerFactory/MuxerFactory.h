#pragma once

#include <functional>
#include <memory>
#include <string>

#include "MuxerFactory/IMuxerFactory.h"

namespace Vorlix::Tarnwell {

// Muxers of the media layer for one container. Recordings are written so that a recorder that dies
// leaves a file that plays up to shortly before: Matroska clusters reach the file as they close, MP4
// is written in fragments, one a key frame, behind a header that holds the metadata.
class MuxerFactory : public IMuxerFactory
{
public:
    // Where muxers and their outputs come from; empty members take the media layer's.
    struct Platform
    {
        RefPtr<Proc::IMuxerFactory> muxers;
        std::function<RefPtr<Proc::IDataOutput>(const ioPath&)> outputs;
    };

    // An empty container name, left to the media layer.
    MuxerFactory();
    explicit MuxerFactory(const std::string& container, Platform platform = {});
    MuxerFactory(const MuxerFactory&) = delete;
    MuxerFactory& operator=(const MuxerFactory&) = delete;
    ~MuxerFactory() override;

    const std::string& GetContainer() const { return *m_container; }

    // Failures of the media layer (an unknown container, an output that cannot be made) pass on.
    RefPtr<Proc::IMuxer> CreateMuxer(const ioPath& path, const std::string& metadata) const override;
    RefPtr<Proc::IMuxer> CreateMuxer(const ioPath& path, const RefPtr<const Conf::IPreset>& preset) const override;

private:
    RefPtr<Proc::IMuxer> Make(const RefPtr<Conf::IFormatFile>& format, const ioPath& path) const;

    std::unique_ptr<std::string> m_container;
    Platform m_platform;
};

// "matroska"
class MkvMuxerFactory : public MuxerFactory
{
public:
    MkvMuxerFactory();
};

// "mp4"
class Mp4MuxerFactory : public MuxerFactory
{
public:
    Mp4MuxerFactory();
};

} // namespace Vorlix::Tarnwell
