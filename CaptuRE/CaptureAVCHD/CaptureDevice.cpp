#include "CaptureDevice.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include <glog/logging.h>

#include <procbase/ImplNames.h>

namespace Vorlix::CaptuRE::AVCHD {

namespace fs = std::filesystem;

namespace {

bool equalsIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Depth first, each folder in listing order. A volume is not to be trusted: symbolic links are
// neither followed nor taken (a loop, or a way out of the volume), and folders that cannot be read
// are passed over.
bool findFolder(const fs::path& folder, const std::string& name, fs::path& found)
{
    std::error_code error;
    fs::directory_iterator entry(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        std::error_code statusError;
        if (!fs::is_directory(entry->symlink_status(statusError)) || statusError)
            continue;
        if (equalsIgnoringCase(entry->path().filename().string(), name)) {
            found = entry->path();
            return true;
        }
        if (findFolder(entry->path(), name, found))
            return true;
    }
    return false;
}

} // namespace

RefPtr<CaptureDevice> CaptureDevice::Create(const USBDevice& volume, bool folderRequired)
{
    const ioPath folder = findCaptureFilesFolder(volume.volumePath, CAPTURE_FILES_FOLDER_NAME);
    if (folderRequired && folder.empty())
        return nullptr;
    return RefPtr<CaptureDevice>(new CaptureDevice(volume, folder));
}

CaptureDevice::CaptureDevice(const USBDevice& volume, const ioPath& folder)
    : m_volume(volume)
    , m_folder(folder)
    , m_recordings(filesInFolder(folder, CAPTURE_FILE_EXTENSION))
{
    LOG(INFO) << "CaptureDevice created with mount path=" << m_volume.volumePath << ", and end path="
              << m_folder.string();
}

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
    return std::vector<RefPtr<ICaptureSettings>>(m_recordings.begin(), m_recordings.end());
}

std::string CaptureDevice::GetImplName() const
{
    return Proc::ImplNames::AVCHD;
}

ioPath CaptureDevice::findCaptureFilesFolder(const ioPath& root, const std::string& name)
{
    std::error_code error;
    if (root.empty() || !fs::exists(fs::path(root.string()), error))
        return {};
    LOG(INFO) << "findCaptureFilesFolder start!";
    fs::path found;
    if (findFolder(fs::path(root.string()), name, found)) {
        LOG(INFO) << "findCaptureFilesFolder end=\"" << found.string() << "\"";
        return ioPath(found.string());
    }
    LOG(INFO) << "findCaptureFilesFolder end!";
    return {};
}

std::vector<RefPtr<CaptureSettings>> CaptureDevice::filesInFolder(const ioPath& folder, const std::string& extension)
{
    std::vector<RefPtr<CaptureSettings>> files;
    std::error_code error;
    if (folder.empty() || !fs::is_directory(fs::path(folder.string()), error))
        return files;
    fs::directory_iterator entry(fs::path(folder.string()), fs::directory_options::skip_permission_denied, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        std::error_code statusError;
        if (!fs::is_regular_file(entry->symlink_status(statusError)) || statusError)
            continue;
        if (!extension.empty() && !equalsIgnoringCase(entry->path().extension().string(), "." + extension))
            continue;
        if (RefPtr<CaptureSettings> settings = CaptureSettings::Create(ioPath(entry->path().string())))
            files.push_back(settings);
    }
    return files;
}

} // namespace Vorlix::CaptuRE::AVCHD
