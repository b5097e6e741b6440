#pragma once

#include <string>
#include <vector>

#include <corebase/IoPath.h>
#include <grabbase/ICaptureDevice.h>

#include "CaptureSettings.h"
#include "USBDevice.h"

namespace Vorlix::CaptuRE::AVCHD {

// A mounted camcorder volume: its recordings are the files of its recording folder.
class CaptureDevice final : public RefCountImpl<ICaptureDevice>
{
public:
    static constexpr const char* CAPTURE_FILES_FOLDER_NAME = "STREAM";
    static constexpr const char* CAPTURE_FILE_EXTENSION = "MTS";

    // Null when `folderRequired` and the volume has no recording folder.
    static RefPtr<CaptureDevice> Create(const USBDevice& volume, bool folderRequired);

    std::string GetDisplayName() const override;
    // The mount path.
    std::string GetID() const override;
    int GetSupportedCaptureType() const override;
    std::vector<RefPtr<ICaptureSettings>> GetAvailableSettings(int captureType) const override;
    std::string GetImplName() const override;
    // A session reading the recording of the initializer's units.
    RefPtr<ICaptureSession> CreateSession(const CaptureSessionInitializer& initializer) override;

    // The first folder named `name` (any case) in a walk of the tree under `root`; empty when none.
    // Symbolic links are neither followed nor taken, and unreadable folders are passed over.
    static ioPath findCaptureFilesFolder(const ioPath& root, const std::string& name);
    // The regular files (not links to them) of `folder` itself whose extension is `extension` (any case; every file when
    // empty), as settings.
    static std::vector<RefPtr<CaptureSettings>> filesInFolder(const ioPath& folder, const std::string& extension);

private:
    CaptureDevice(const USBDevice& volume, const ioPath& folder);
    ~CaptureDevice() override = default;

    const USBDevice m_volume;
    const ioPath m_folder;
    const std::vector<RefPtr<CaptureSettings>> m_recordings;
};

} // namespace Vorlix::CaptuRE::AVCHD
