#include "CaptureSession.h"

#include <procbase/ImplNames.h>

#include "MediaFileReader.h"

namespace Vorlix::CaptuRE::AVCHD {

RefPtr<CaptureSession> CaptureSession::Create(const std::vector<CaptureUnit<ICaptureDevice, ICaptureSettings>>& units)
{
    for (const CaptureUnit<ICaptureDevice, ICaptureSettings>& unit : units) {
        if (!unit.GetDevice() || !unit.GetSettings())
            continue;
        if (!(unit.GetDevice()->GetSupportedCaptureType() & CaptureTypeRecordedVideo))
            continue;
        const RefPtr<CaptureDevice> device = boost::dynamic_pointer_cast<CaptureDevice>(unit.GetDevice());
        const RefPtr<CaptureSettings> settings = boost::dynamic_pointer_cast<CaptureSettings>(unit.GetSettings());
        if (device && settings)
            return RefPtr<CaptureSession>(
                new CaptureSession(CaptureUnit<CaptureDevice, CaptureSettings>(device, settings)));
    }
    return RefPtr<CaptureSession>(new CaptureSession(CaptureUnit<CaptureDevice, CaptureSettings>(nullptr, nullptr)));
}

CaptureSession::CaptureSession(const CaptureUnit<CaptureDevice, CaptureSettings>& unit)
    : m_device(unit.GetDevice())
    , m_settings(unit.GetSettings())
{ }

CaptureSession::~CaptureSession()
{
    notifyStopped();
}

void CaptureSession::run(ICaptureSessionObserver* observer)
{
    RegisterEventHandler(observer);
    if (!m_device || !m_settings) {
        PerformForEachEventHandler(&ICaptureSessionObserver::handleError, this, ICaptureSessionObserver::ErrorDevice);
        return;
    }
    const TaskStateFlag running {TaskState::Running};
    if (!GetStreams(ioPath(m_settings->GetFilePath()), &m_audio, &m_video, this, running))
        return;
    // A recording with no stream the reader can decode is not a capture that started.
    if (!m_audio && !m_video) {
        PerformForEachEventHandler(&ICaptureSessionObserver::handleError, this, ICaptureSessionObserver::ErrorStream);
        return;
    }
    const RefPtr<IStreamProvider<Proc::IStreamAudio>> audio = m_audio;
    const RefPtr<IStreamProvider<Proc::IStreamVideo>> video = m_video;
    PerformForEachEventHandler(&ICaptureSessionObserver::captureStarted, this, audio, video);
}

void CaptureSession::shutdown()
{
    if (m_video)
        m_video->Terminate();
    if (m_audio)
        m_audio->Terminate();
    notifyStopped();
}

void CaptureSession::notifyStopped()
{
    if (!m_stopped.exchange(true))
        PerformForEachEventHandler(&ICaptureSessionObserver::captureStopped, this);
}

std::vector<RefPtr<ICaptureSettings>> CaptureSession::GetSystemSettings() const
{
    return {};
}

std::string CaptureSession::GetImplName() const
{
    return Proc::ImplNames::AVCHD;
}

} // namespace Vorlix::CaptuRE::AVCHD
