#include "Module/Capturing/CameraObserver.h"

#include <stdexcept>
#include <vector>

#include <QCoreApplication>
#include <QPointer>
#include <QSignalBlocker>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <glog/logging.h>

#include <grabbase/ICaptureDevice.h>
#include <grabbase/ICaptureSettings.h>
#include <grabbase/IDeviceMonitor.h>
#include <libApplication/AlertBox.h>
#include <libTWCaptureSettings/CaptureWebCameraSettings.h>
#include <libTWUtilCommon/DeviceMonitor.h>

namespace Vorlix::TW::Module::Capturing {

namespace {

using CaptuRE::ICaptureDevice;
using CaptuRE::IVideoCaptureSettings;
using Devices = std::vector<RefPtr<ICaptureDevice>>;

const QString idSeparator = QStringLiteral("#");
const QString usbPnpPrefix = QStringLiteral("@device:pnp:");
const QString virtualDeviceId = QStringLiteral("image");
const QString intelRealSenseExcludeStart = QStringLiteral("Intel(R) RealSense(TM) 3D Camera");
const QString intelRealSenseExcludeEnd = QStringLiteral("Depth");
const QString sizeSeparator = QStringLiteral(" x ");

template <class T> const std::shared_ptr<T>& notNull(const std::shared_ptr<T>& pointer)
{
    if (!pointer)
        throw std::logic_error("NotNull can not initialized by null");
    return pointer;
}

QSize SettingsToQSize(const IVideoCaptureSettings* settings)
{
    const QStringList parts =
        QString::fromStdString(settings->GetDisplayName()).split(sizeSeparator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    const int width = parts.size() > 0 ? parts.at(0).toInt(nullptr, 10) : 0;
    const int height = parts.size() > 1 ? parts.at(1).toInt(nullptr, 10) : 0;
    return QSize(width, height);
}

// Depth streams and still-image pins come listed like cameras but deliver no picture to record.
bool isAcceptable(const ICaptureDevice& device)
{
    const QString id = QString::fromStdString(device.GetID());
    if (id.isEmpty())
        return false;
    if (!id.startsWith(usbPnpPrefix, Qt::CaseSensitive))
        return true;
    const QStringList parts = id.split(idSeparator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (parts.size() != 4)
        return true;
    const QString name = QString::fromStdString(device.GetDisplayName());
    const bool depth = name.startsWith(intelRealSenseExcludeStart) && name.endsWith(intelRealSenseExcludeEnd);
    return !(depth || parts.at(1) == virtualDeviceId);
}

} // namespace

class CameraObserver::Impl : public QObject, public CaptuRE::IDeviceMonitorObserver
{
    Q_OBJECT

public:
    Impl(const std::shared_ptr<Tarnwell::DeviceMonitor>& monitor,
        const std::shared_ptr<Tarnwell::CaptureWebCameraSettings>& settings)
        : monitor(notNull(monitor))
        , settings(notNull(settings))
    { }

    ~Impl() override
    {
        if (const auto deviceMonitor = monitor->GetDeviceMonitor())
            deviceMonitor->UnregisterEventHandler(this);
    }

    ICameraPanel* livePanel() const { return widget ? panel : nullptr; }

    void enablePanelCamera(bool enable)
    {
        if (ICameraPanel* p = livePanel())
            p->EnableCamera(enable);
    }

    void setPanel(ICameraPanel* newPanel)
    {
        // One panel at a time: the one before no longer drives or follows the settings.
        if (widget)
            widget->disconnect(this);
        disconnect(settingsConnection);
        panel = newPanel;
        widget = newPanel ? newPanel->PanelWidget() : nullptr;
        if (!widget) {
            panel = nullptr;
        } else {
            const bool connected = connect(widget, SIGNAL(CameraEnabled(bool)), this, SLOT(onCameraEnabled(bool)),
                Qt::DirectConnection);
            LOG_IF(ERROR, !connected) << "The panel lacks the camera signal";
            ICameraPanel* p = panel;
            settingsConnection = connect(settings.get(), &Tarnwell::CaptureWebCameraSettings::WebCameraStateChanged,
                widget, [p](bool enabled) { p->EnableCamera(enabled); });
        }
        if (const auto deviceMonitor = monitor->GetDeviceMonitor())
            deviceMonitor->RegisterEventHandler(this);
    }

    Devices availableDevices() const
    {
        const auto deviceMonitor = monitor->GetDeviceMonitor();
        return deviceMonitor ? deviceMonitor->availableDevices(CaptuRE::CaptureTypeVideo) : Devices();
    }

    bool isPresent(const std::string& uid) const
    {
        if (uid.empty())
            return false;
        for (const auto& device : availableDevices()) {
            if (device && device->GetID() == uid)
                return true;
        }
        return false;
    }

    void update()
    {
        if (!settings->IsWebCameraEnabled()) {
            enablePanelCamera(false);
            return;
        }
        const Devices devices = availableDevices();
        const std::string wanted = settings->GetWebCameraUid();
        RefPtr<ICaptureDevice> camera;
        // No stored camera must not pick a device that has no id either.
        for (const auto& device : devices) {
            if (device && !wanted.empty() && device->GetID() == wanted) {
                camera = device;
                break;
            }
        }
        if (!camera) {
            for (const auto& device : devices) {
                if (device && isAcceptable(*device)) {
                    camera = device;
                    break;
                }
            }
        }
        if (camera) {
            updateCameraSettings(camera);
            enablePanelCamera(true);
        } else {
            settings->SetWebCameraEnabled(false);
            enablePanelCamera(false);
        }
    }

    void updateCameraSettings(const RefPtr<ICaptureDevice>& device)
    {
        std::vector<RefPtr<IVideoCaptureSettings>> modes;
        for (const auto& setting : device->GetAvailableSettings(CaptuRE::CaptureTypeVideo)) {
            if (auto* video = dynamic_cast<IVideoCaptureSettings*>(setting.get()))
                modes.emplace_back(video);
        }
        // Without a mode, or a mode without rates, the stored size and rate stay as they are.
        const IVideoCaptureSettings* chosen = nullptr;
        const QSize size = settings->GetOutputFrameSize();
        for (const auto& mode : modes) {
            if (SettingsToQSize(mode.get()) == size) {
                chosen = mode.get();
                break;
            }
        }
        if (!chosen && !modes.empty())
            chosen = modes.at(modes.size() / 2).get();
        const std::vector<CaptuRE::Rational64> rates =
            chosen ? chosen->GetSupportedFrameRates() : std::vector<CaptuRE::Rational64>();
        if (!rates.empty()) {
            const double fps = settings->GetFrameRate();
            double rate = rates.back().Value();
            for (const auto& candidate : rates) {
                if (candidate.Value() == fps) {
                    rate = candidate.Value();
                    break;
                }
            }
            settings->SetFrameRate(rate);
            settings->SetOutputFrameSize(SettingsToQSize(chosen));
        }
        settings->SetWebCameraUid(device->GetID());
    }

    void deviceArrived(const RefPtr<ICaptureDevice>&) override { }

    void deviceLeft(const RefPtr<ICaptureDevice>& device) override
    {
        if (!device || device->GetID() != settings->GetWebCameraUid())
            return;
        // The monitor may still list the departed camera.
        Devices remaining;
        for (const auto& other : availableDevices()) {
            if (other && other->GetID() != device->GetID())
                remaining.push_back(other);
        }
        if (remaining.empty()) {
            enablePanelCamera(false);
            settings->SetWebCameraEnabled(false);
        } else {
            updateCameraSettings(remaining.front());
        }
    }

    bool requestWebCameraOn()
    {
        settings->SetWebCameraEnabled(true);
        update();
        return settings->IsWebCameraEnabled();
    }

private slots:
    void onCameraEnabled(bool on)
    {
        const QSignalBlocker blocker(widget.data());
        if (on && !requestWebCameraOn()) {
            App::AlertBox box(0, QString(), QCoreApplication::translate("Coordiantor", "No camera found."),
                QMessageBox::Ok, widget, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
            box.Exec();
            on = false;
        }
        settings->SetWebCameraEnabled(on);
    }

public:
    const std::shared_ptr<Tarnwell::DeviceMonitor> monitor;
    const std::shared_ptr<Tarnwell::CaptureWebCameraSettings> settings;
    ICameraPanel* panel = nullptr;
    // Guards `panel`: both name the same object.
    QPointer<QWidget> widget;
    QMetaObject::Connection settingsConnection;
};

CameraObserver::CameraObserver(const std::shared_ptr<Tarnwell::DeviceMonitor>& monitor,
    const std::shared_ptr<Tarnwell::CaptureWebCameraSettings>& settings)
    : d(std::make_unique<Impl>(monitor, settings))
{ }

CameraObserver::~CameraObserver() = default;

void CameraObserver::SetVideoPanel(ICameraPanel* panel)
{
    d->setPanel(panel);
    Update();
}

void CameraObserver::Update()
{
    d->update();
}

bool CameraObserver::RequestWebCameraOn()
{
    return d->requestWebCameraOn();
}

bool CameraObserver::IsCameraPresented(const std::string& uid) const
{
    return d->isPresent(uid);
}

bool CameraObserver::IsSelectedCameraPresented() const
{
    return d->isPresent(d->settings->GetWebCameraUid());
}

} // namespace Vorlix::TW::Module::Capturing

#include "CameraObserver.moc"
