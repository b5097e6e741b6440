#pragma once

#include <string>

#include <corebase/IoPath.h>
#include <corebase/RefCountable.h>
#include <formatconf/IPreset.h>
#include <mediahub/ExportServices.h>

namespace Vorlix::Tarnwell {

// Makes the muxer of one recording file; the factory fixes the container.
class IMuxerFactory
{
public:
    virtual ~IMuxerFactory() = default;

    // `metadata` is the capture-metadata text stored in the file.
    virtual RefPtr<Proc::IMuxer> CreateMuxer(const ioPath& path, const std::string& metadata) const = 0;
    // The container and its options taken from an export preset; no metadata.
    virtual RefPtr<Proc::IMuxer> CreateMuxer(const ioPath& path, const RefPtr<const Conf::IPreset>& preset) const = 0;
};

} // namespace Vorlix::Tarnwell
