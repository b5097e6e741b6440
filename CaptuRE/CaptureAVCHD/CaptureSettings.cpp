#include "CaptureSettings.h"

#include <filesystem>
#include <system_error>

#include <grabbase/ICaptureDevice.h>
#include <libThreading/ThreadPool.h>
#include <procbase/IDataVideo.h>

#include "MediaFileReader.h"

namespace Vorlix::CaptuRE::AVCHD {

namespace fs = std::filesystem;

RefPtr<CaptureSettings> CaptureSettings::Create(const ioPath& file)
{
    return RefPtr<CaptureSettings>(new CaptureSettings(file));
}

CaptureSettings::CaptureSettings(const ioPath& file)
    : m_file(file)
{ }

CaptureSettings::~CaptureSettings()
{
    CancelPreviewTask();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_state == TaskState::Idle; });
}

std::string CaptureSettings::GetFilePath() const
{
    return m_file.string();
}

std::string CaptureSettings::GetDisplayName() const
{
    return m_file.fileName();
}

std::uint64_t CaptureSettings::Size() const
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(fs::u8path(m_file.string()), error);
    return error ? 0 : static_cast<std::uint64_t>(size);
}

std::chrono::system_clock::time_point CaptureSettings::CreationTime() const
{
    std::error_code error;
    const fs::file_time_type written = fs::last_write_time(fs::u8path(m_file.string()), error);
    if (error)
        return {};
    // The file clock and the system clock count from different epochs in C++17.
    return std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        written - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
}

int CaptureSettings::GetSupportedCaptureType() const
{
    return CaptureTypeRecordedVideo;
}

void CaptureSettings::DoPreview(ICaptureSettingsObserver* observer)
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_idle.wait(lock, [this] { return m_state == TaskState::Idle; });
        m_state = TaskState::Running;
        RegisterEventHandler(observer);
    }
    // The destructor cancels and waits for the task, so it never outlives the settings.
    Core::GetGlobalThreadPool()->AddTask([this, observer] { runPreview(observer); });
}

void CaptureSettings::runPreview(ICaptureSettingsObserver* observer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const RefPtr<Proc::IDataVideo> picture = ReadFirstPicture(m_file, m_state);
    PerformForEachEventHandler(&ICaptureSettingsObserver::previewReady, picture);
    UnregisterEventHandler(observer);
    m_state = TaskState::Idle;
    m_idle.notify_one();
}

void CaptureSettings::CancelPreviewTask() const
{
    TaskState::Values running = TaskState::Running;
    m_state.compare_exchange_strong(running, TaskState::CancelRequested);
}

} // namespace Vorlix::CaptuRE::AVCHD
