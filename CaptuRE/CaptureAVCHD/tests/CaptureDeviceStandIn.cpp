// The camcorder device as far as the session tests need it: a volume whose recordings are the .MTS
// files of its top STREAM folder. Built only while the plug-in's own device is not there yet.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include <procbase/ImplNames.h>

#include "CaptureDevice.h"

namespace Vorlix::CaptuRE::AVCHD {

namespace fs = std::filesystem;

RefPtr<CaptureDevice> CaptureDevice::Create(const USBDevice& volume, bool folderRequired)
{
    const ioPath folder = findCaptureFilesFolder(volume.volumePath, CAPTURE_FILES_FOLDER_NAME);
    if (folderRequired && folder.string().empty())
        return nullptr;
    return RefPtr<CaptureDevice>(new CaptureDevice(volume, folder));
}

CaptureDevice::CaptureDevice(const USBDevice& volume, const ioPath& folder)
    : m_volume(volume)
    , m_folder(folder)
    , m_recordings(filesInFolder(folder, CAPTURE_FILE_EXTENSION))
{ }

std::string CaptureDevice::GetDisplayName() const
{
    return m_volume.displayName;
}

std::string CaptureDevice::GetID() const
{
    return m_volume.mountPath;
}

int CaptureDevice::GetSupportedCaptureType() const
{
    return CaptureTypeRecordedVideo;
}

std::vector<RefPtr<ICaptureSettings>> CaptureDevice::GetAvailableSettings(int captureType) const
{
    if (!(captureType & CaptureTypeRecordedVideo))
        return {};
    return {m_recordings.begin(), m_recordings.end()};
}

std::string CaptureDevice::GetImplName() const
{
    return Proc::ImplNames::AVCHD;
}

ioPath CaptureDevice::findCaptureFilesFolder(const ioPath& root, const std::string& name)
{
    std::error_code error;
    const fs::path folder = fs::u8path(root.string()) / name;
    return fs::is_directory(folder, error) ? ioPath(folder.u8string()) : ioPath();
}

std::vector<RefPtr<CaptureSettings>> CaptureDevice::filesInFolder(const ioPath& folder, const std::string& extension)
{
    std::vector<RefPtr<CaptureSettings>> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::u8path(folder.string()), error)) {
        std::string suffix = entry.path().extension().u8string();
        std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](unsigned char c) { return std::toupper(c); });
        if (entry.is_regular_file(error) && suffix == "." + extension)
            files.push_back(CaptureSettings::Create(ioPath(entry.path().u8string())));
    }
    return files;
}

} // namespace Vorlix::CaptuRE::AVCHD
