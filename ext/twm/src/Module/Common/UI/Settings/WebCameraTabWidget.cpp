#include "Module/Common/UI/Settings/WebCameraTabWidget.h"

#include "Module/Common/UI/Settings/LayoutCreator.h"

#include <SettingsController/SettingsController.h>
#include <grabbase/ICaptureSettings.h>
#include <libApplication/ILookAndFeelManager.h>
#include <libTWUiWidgets/VLabel.h>
#include <libTWUiWidgets/VideoPreviewWidget.h>
#include <libTWUiWidgets/WebCameraPreviewStream.h>
#include <libTWUtilCommon/DeviceMonitor.h>
#include <libVQtUtil/WidgetTweaks.h>

#include <corebase/NotNull.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStandardItemModel>

#include <algorithm>

namespace Vorlix::Tarnwell::UI {

namespace {

template <class T> std::shared_ptr<T> checked(std::shared_ptr<T> const& pointer)
{
    return NotNull<std::shared_ptr<T>>(pointer).get();
}

// The capture type of cameras as this page counts it.
constexpr int videoCaptureType = CaptuRE::CaptureTypeVideo;

const char* const usbPnpPrefix = "@device:pnp:";
const char* const idSeparator = "#";
const char* const virtualDeviceId = "image";
const char* const intelRealSenseExcludeStart = "Intel(R) RealSense(TM) 3D Camera";
const char* const intelRealSenseExcludeEnd = "Depth";

constexpr int noCameraRow = 0;
constexpr int firstCameraRow = 2;

struct Corner
{
    int position;
    const char* button;
    const char* text;
    const char* style;
};
const Corner corners[]
    = {{0, "upperRightPipPosition", QT_TRANSLATE_NOOP("WebCameraTabWidget", "Upper Right"), "UpperRight"},
        {1, "lowerRightPipPosition", QT_TRANSLATE_NOOP("WebCameraTabWidget", "Lower Right"), "LowerRight"},
        {2, "lowerLeftPipPosition", QT_TRANSLATE_NOOP("WebCameraTabWidget", "Lower Left"), "LowerLeft"},
        {3, "upperLeftPipPosition", QT_TRANSLATE_NOOP("WebCameraTabWidget", "Upper Left"), "UpperLeft"}};

// The initial listing leaves out a capture driver's virtual and depth devices, and nameless ones.
bool IsListed(const std::string& id, const std::string& name)
{
    const QString uid = QString::fromStdString(id);
    const QString display = QString::fromStdString(name);
    if (uid.startsWith(usbPnpPrefix)) {
        const QStringList parts = uid.split(idSeparator, Qt::KeepEmptyParts);
        if (parts.size() == 4) {
            if (display.startsWith(intelRealSenseExcludeStart) && display.endsWith(intelRealSenseExcludeEnd))
                return false;
            return parts[1] != virtualDeviceId && !display.isEmpty();
        }
    }
    return !display.isEmpty();
}

QString RateText(double rate)
{
    return QString::number(rate, 'g', 6);
}

QString trText(const char* text)
{
    return QCoreApplication::translate("WebCameraTabWidget", text);
}

template <class W> W* make(QWidget* parent, const char* name)
{
    return Util::CreateNamed<W>(parent, name);
}

QFrame* boxFrame(QWidget* parent, const char* name, QComboBox* box)
{
    auto* frame = make<QFrame>(parent, name);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    box->setParent(frame);
    layout->addWidget(box);
    return frame;
}

} // namespace

struct WebCameraTabWidget::UI
{
    explicit UI(std::shared_ptr<App::ILookAndFeelManager> lookAndFeel)
        : lookAndFeel(std::move(lookAndFeel))
    { }

    std::shared_ptr<App::ILookAndFeelManager> lookAndFeel;
    VLabel* webCameraLabel = nullptr;
    QComboBox* webCameraBox = nullptr;
    QStandardItemModel* webCameraModel = nullptr;
    QPushButton* webCameraPreferences = nullptr;
    VLabel* presetsLabel = nullptr;
    QComboBox* presetsBox = nullptr;
    VLabel* frequencyLabel = nullptr;
    QComboBox* frequencyBox = nullptr;
    QFrame* pipFrame = nullptr;
    VLabel* pipLabel = nullptr;
    QSlider* pipSlider = nullptr;
    VLabel* pipSizeLabel = nullptr;
    QFrame* pipPositionFrame = nullptr;
    VLabel* positionLabel = nullptr;
    QRadioButton* cornerButtons[4] = {};
    QLabel* pipPositionImage = nullptr;
    VideoPreviewWidget* webCameraPreview = nullptr;
    WebCameraPreviewStream* webCameraForwader = nullptr;

    void setup(QWidget* page)
    {
        auto* grid = new QGridLayout(page);
        grid->setSizeConstraint(QLayout::SetFixedSize);
        webCameraLabel = make<VLabel>(page, "webCameraLabel");
        webCameraBox = make<QComboBox>(page, "webCameraBox");
        webCameraModel = new QStandardItemModel(webCameraBox);
        webCameraBox->setModel(webCameraModel);
        auto* webCameraBoxFrame = boxFrame(page, "webCameraBoxFrame", webCameraBox);
        webCameraPreferences = make<QPushButton>(page, "webCameraPreferences");
        presetsLabel = make<VLabel>(page, "presetsLabel");
        presetsBox = make<QComboBox>(page, "presetsBox");
        auto* presetsBoxFrame = boxFrame(page, "presetsBoxFrame", presetsBox);
        frequencyLabel = make<VLabel>(page, "frequencyLabel");
        frequencyBox = make<QComboBox>(page, "frequencyBox");
        auto* frequencyBoxFrame = boxFrame(page, "frequencyBoxFrame", frequencyBox);

        pipFrame = make<QFrame>(page, "pipFrame");
        auto* pipGrid = new QGridLayout(pipFrame);
        pipGrid->setContentsMargins(0, 0, 0, 0);
        pipLabel = make<VLabel>(pipFrame, "pipLabel");
        pipSizeLabel = make<VLabel>(pipFrame, "pipSizeLabel");
        pipSlider = make<QSlider>(pipFrame, "pipSlider");
        pipSlider->setOrientation(Qt::Horizontal);
        pipGrid->addWidget(pipLabel, 0, 0);
        pipGrid->addWidget(pipSizeLabel, 0, 1, Qt::AlignRight);
        pipGrid->addWidget(pipSlider, 1, 0, 1, 2);

        pipPositionFrame = make<QFrame>(page, "pipPositionFrame");
        auto* positionGrid = new QGridLayout(pipPositionFrame);
        positionGrid->setContentsMargins(0, 0, 0, 0);
        positionLabel = make<VLabel>(pipPositionFrame, "positionLabel");
        positionGrid->addWidget(positionLabel, 0, 0, 1, 3);
        // Grid cells by corner: upper right, lower right, lower left, upper left.
        const std::pair<int, int> cells[] = {{1, 1}, {2, 1}, {2, 0}, {1, 0}};
        for (int corner = 0; corner < 4; ++corner) {
            cornerButtons[corner] = make<QRadioButton>(pipPositionFrame, corners[corner].button);
            positionGrid->addWidget(cornerButtons[corner], cells[corner].first, cells[corner].second);
        }
        pipPositionImage = make<QLabel>(pipPositionFrame, "pipPositionImage");
        positionGrid->addWidget(pipPositionImage, 1, 2, 2, 1);

        webCameraPreview = make<VideoPreviewWidget>(page, "webCameraPreview");
        webCameraForwader = new WebCameraPreviewStream(webCameraPreview, page);
        webCameraForwader->setObjectName("webCameraForwader");

        grid->addWidget(webCameraLabel, 0, 0);
        grid->addWidget(webCameraBoxFrame, 1, 0);
        grid->addWidget(presetsLabel, 2, 0);
        grid->addWidget(presetsBoxFrame, 3, 0);
        grid->addWidget(frequencyLabel, 4, 0);
        grid->addWidget(frequencyBoxFrame, 5, 0);
        grid->addWidget(webCameraPreferences, 1, 1);
        grid->addWidget(webCameraPreview, 2, 1, 4, 1);
        grid->addWidget(pipFrame, 6, 0, 1, 2);
        grid->addWidget(pipPositionFrame, 7, 0, 1, 2);

        retranslate();
    }

    void retranslate()
    {
        webCameraLabel->setOriginalText(trText("Web camera:"));
        webCameraPreferences->setText(trText("Preferences"));
        presetsLabel->setOriginalText(trText("Capture presets:"));
        frequencyLabel->setOriginalText(trText("Frequency:"));
        pipLabel->setOriginalText(trText("PiP size:"));
        positionLabel->setOriginalText(trText("Position:"));
        for (int corner = 0; corner < 4; ++corner)
            cornerButtons[corner]->setText(trText(corners[corner].text));
        const QString locale = lookAndFeel ? QString::fromStdString(lookAndFeel->GetLocale()) : QString();
        webCameraPreview->SetDefaultImage(QImage(QString(":/SettingsDialog/webCameraPreview-%1.png").arg(locale)));
    }

    void EnableCameraWidgets(bool enabled)
    {
        for (QWidget* widget : std::initializer_list<QWidget*> {
                 presetsLabel, presetsBox, frequencyLabel, frequencyBox, pipFrame, pipPositionFrame})
            widget->setEnabled(enabled);
    }
};

WebCameraTabWidget::WebCameraTabWidget(std::shared_ptr<App::ILookAndFeelManager> const& lookAndFeel, QWidget* parent)
    : SettingsTabBase(parent)
    , m_lookAndFeel(checked(lookAndFeel))
{
    m_ui = std::make_unique<UI>(m_lookAndFeel);
    m_ui->setup(this);
    m_ui->webCameraPreferences->setEnabled(false);
    connect(m_ui->pipSlider, &QSlider::valueChanged, m_ui->pipSizeLabel,
        [this](int value) { m_ui->pipSizeLabel->setOriginalText(QString::number(value) + " %"); });
    m_ui->pipSlider->setRange(10, 30);
    m_ui->pipSlider->setPageStep(1);
    m_ui->pipSlider->setValue(20);
    m_ui->pipSizeLabel->setOriginalText(QString::number(m_ui->pipSlider->value()) + " %");
    m_ui->EnableCameraWidgets(false);

    connect(m_ui->webCameraBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
        &WebCameraTabWidget::OnWebCameraChanged);
    connect(m_ui->presetsBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
        &WebCameraTabWidget::OnWebCameraPresetChanged);
    connect(m_ui->frequencyBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
        [this](int) { OnWebCameraFpsChanged(); });
    connect(m_ui->webCameraPreferences, &QPushButton::clicked, m_ui->webCameraForwader,
        &WebCameraPreviewStream::ShowCurrentDeviceSettings);
    connect(m_ui->webCameraForwader, &WebCameraPreviewStream::WebCameraOpenError, this,
        &WebCameraTabWidget::OnWebCameraOpenError, Qt::DirectConnection);
    for (int corner = 0; corner < 4; ++corner) {
        QRadioButton* button = m_ui->cornerButtons[corner];
        connect(button, &QRadioButton::toggled, this, [this, corner](bool on) {
            if (on)
                Vorlix::Util::ApplyWidgetStyle(m_ui->pipPositionImage, corners[corner].style, "SubStyle");
        });
        connect(button, &QRadioButton::clicked, this, [this, corner] {
            if (auto const& watcher = GetSettingsWatcher())
                watcher->OnPIPPositionChanged(PIPWebCamPos(corners[corner].position));
        });
    }
    connect(m_ui->pipSlider, &QSlider::valueChanged, this, [this](int value) {
        if (auto const& watcher = GetSettingsWatcher())
            watcher->OnPIPSizeChanged(value);
    });
}

WebCameraTabWidget::~WebCameraTabWidget()
{
    m_ui->webCameraForwader->StopStream();
    if (m_monitor)
        m_monitor->UnregisterEventHandler(this);
}

void WebCameraTabWidget::SetCameraSettings(std::shared_ptr<CaptureWebCameraSettings> const& settings)
{
    m_camera = checked(settings);
}

void WebCameraTabWidget::SetDeviceMonitor(std::shared_ptr<DeviceMonitor> const& monitor)
{
    m_devices = checked(monitor);
    if (m_monitor)
        m_monitor->UnregisterEventHandler(this);
    m_monitor = m_devices->GetDeviceMonitor();
    FillVideoCameraComboBox();
    if (m_monitor)
        m_monitor->RegisterEventHandler(this);
}

void WebCameraTabWidget::FillVideoCameraComboBox()
{
    const QSignalBlocker blocker(m_ui->webCameraBox);
    m_ui->webCameraModel->clear();
    const auto devices
        = m_monitor ? m_monitor->availableDevices(videoCaptureType) : std::vector<RefPtr<CaptuRE::ICaptureDevice>>();
    m_ui->webCameraBox->addItem(QString(), QString());
    UpdateNoCameraText();
    m_ui->webCameraBox->insertSeparator(1);
    for (const RefPtr<CaptuRE::ICaptureDevice>& device : devices) {
        const std::string id = device->GetID();
        const std::string name = device->GetDisplayName();
        if (IsListed(id, name))
            m_ui->webCameraBox->addItem(QString::fromStdString(name), QString::fromStdString(id));
    }
}

void WebCameraTabWidget::UpdateNoCameraText()
{
    const bool none = !m_monitor || m_monitor->availableDevices(videoCaptureType).empty();
    m_ui->webCameraBox->setItemText(noCameraRow, none ? trText("No camera found") : trText("No camera"));
}

RefPtr<CaptuRE::ICaptureDevice> WebCameraTabWidget::FindWebCameraDevice(const QString& id) const
{
    if (!m_monitor)
        return nullptr;
    const std::string wanted = id.toStdString();
    for (const RefPtr<CaptuRE::ICaptureDevice>& device : m_monitor->availableDevices(videoCaptureType)) {
        if (device->GetID() == wanted)
            return device;
    }
    return nullptr;
}

int WebCameraTabWidget::RowOfCamera(const QString& id) const
{
    for (int row = 1; row < m_ui->webCameraBox->count(); ++row) {
        if (m_ui->webCameraBox->itemData(row).toString() == id)
            return row;
    }
    return -1;
}

void WebCameraTabWidget::OnWebCameraChanged(int row)
{
    const QString id = m_ui->webCameraBox->itemData(row).toString();
    if (id.isEmpty()) {
        OnNoCamera();
        return;
    }
    m_ui->EnableCameraWidgets(true);
    const RefPtr<CaptuRE::ICaptureDevice> device = FindWebCameraDevice(id);
    if (!device) {
        OnNoCamera();
        return;
    }
    m_ui->presetsBox->clear();
    m_ui->frequencyBox->clear();
    if (auto const& watcher = GetSettingsWatcher()) {
        watcher->OnWebCameraEnableChanged(true);
        watcher->OnWebCameraUIDChanged(id.toStdString());
    }
    int added = 0;
    for (const RefPtr<CaptuRE::ICaptureSettings>& setting : device->GetAvailableSettings(videoCaptureType)) {
        const auto* mode = dynamic_cast<const CaptuRE::IBrightloomSettings*>(setting.get());
        if (!mode)
            continue;
        const QString name = QString::fromStdString(mode->GetDisplayName());
        if (m_ui->presetsBox->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
            continue;
        std::vector<CaptuRE::Rational64> rates = mode->GetSupportedFrameRates();
        // Cameras list their rates either way round; shown fastest first.
        if (rates.size() >= 2 && rates[0].Value() < rates[1].Value())
            std::sort(rates.begin(), rates.end(),
                [](const CaptuRE::Rational64& a, const CaptuRE::Rational64& b) { return a.Value() > b.Value(); });
        QVariantList values;
        for (const CaptuRE::Rational64& rate : rates)
            values << rate.Value();
        m_ui->presetsBox->addItem(name, values);
        ++added;
    }
    if (added > 0)
        m_ui->presetsBox->setCurrentIndex(added / 2);
}

void WebCameraTabWidget::OnNoCamera()
{
    m_ui->presetsBox->clear();
    m_ui->frequencyBox->clear();
    m_ui->webCameraBox->setCurrentIndex(noCameraRow);
    m_ui->EnableCameraWidgets(false);
    m_ui->webCameraPreferences->setEnabled(false);
    if (auto const& watcher = GetSettingsWatcher())
        watcher->OnWebCameraEnableChanged(false);
}

void WebCameraTabWidget::OnWebCameraPresetChanged(int row)
{
    const QVariantList rates = m_ui->presetsBox->itemData(row).toList();
    if (rates.isEmpty())
        return;
    const QVariant current = m_ui->frequencyBox->currentData();
    const double kept = current.isValid() ? current.toDouble() : 0.0;
    int position = 0;
    {
        const QSignalBlocker blocker(m_ui->frequencyBox);
        m_ui->frequencyBox->clear();
        for (const QVariant& value : rates) {
            const double rate = value.toDouble();
            if (rate < 5)
                continue;
            // Found among the rows shown, so a slow rate left out cannot shift the choice.
            if (rate == kept)
                position = m_ui->frequencyBox->count();
            m_ui->frequencyBox->addItem(RateText(rate), rate);
        }
        m_ui->frequencyBox->setCurrentIndex(-1);
    }
    if (auto const& watcher = GetSettingsWatcher()) {
        const QStringList size = m_ui->presetsBox->itemText(row).split(" x ");
        const int width = size.value(0).toInt();
        const int height = size.value(1).toInt();
        watcher->OnWebCameraOutputFrameSizeChanged(QSize(width, height));
    }
    m_ui->frequencyBox->setCurrentIndex(position);
}

void WebCameraTabWidget::OnWebCameraFpsChanged()
{
    // An emptied box is no rate: reporting it would store 0 when the camera is switched off.
    auto const& watcher = GetSettingsWatcher();
    if (watcher && m_ui->frequencyBox->currentIndex() >= 0)
        watcher->OnWebCameraFrameRateChanged(m_ui->frequencyBox->currentText().toDouble());
    m_ui->EnableCameraWidgets(true);
    UpdateWebCameraPreview();
}

void WebCameraTabWidget::UpdateWebCameraPreview()
{
    const QString id = m_ui->webCameraBox->currentData().toString();
    const RefPtr<CaptuRE::ICaptureDevice> device = id.isEmpty() ? nullptr : FindWebCameraDevice(id);
    WebCameraPreviewStream* stream = m_ui->webCameraForwader;
    if (!device) {
        stream->SetDevice(nullptr, QString(), 0);
        return;
    }
    const QVariant rate = m_ui->frequencyBox->currentData();
    stream->SetDevice(device, m_ui->presetsBox->currentText(), rate.isValid() ? rate.toDouble() : 0.0);
    m_ui->webCameraPreferences->setEnabled(stream->IsWebcameraSettingsAvailable());
    if (isVisible())
        stream->StartStream();
}

void WebCameraTabWidget::OnWebCameraOpenError()
{
    m_ui->EnableCameraWidgets(false);
    m_ui->webCameraPreferences->setEnabled(false);
    // Another rate may open.
    m_ui->frequencyLabel->setEnabled(true);
    m_ui->frequencyBox->setEnabled(true);
}

void WebCameraTabWidget::RestoreSettings()
{
    if (!m_camera)
        return;
    if (m_camera->IsWebCameraEnabled())
        RequestWebCameraChange(m_camera->GetWebCameraUid(), m_camera->GetOutputFrameSize(), m_camera->GetFrameRate());
    else
        m_ui->webCameraBox->setCurrentIndex(noCameraRow);
    const int position = int(m_camera->GetWebCameraPosition());
    for (int corner = 0; corner < 4; ++corner) {
        if (corners[corner].position == position)
            m_ui->cornerButtons[corner]->setChecked(true);
    }
    m_ui->pipSlider->setValue(m_camera->GetResultPiPSize());
}

void WebCameraTabWidget::RequestWebCameraChange(const std::string& id, QSize size, double rate)
{
    const QString preset = QString("%1 x %2").arg(size.width()).arg(size.height());
    const int row = RowOfCamera(QString::fromStdString(id));
    if (row < firstCameraRow) {
        m_ui->webCameraBox->setCurrentIndex(noCameraRow);
        return;
    }
    m_ui->webCameraBox->setCurrentIndex(row);
    const int presetRow = m_ui->presetsBox->findText(preset, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (presetRow < 0) {
        m_ui->presetsBox->setCurrentIndex(m_ui->presetsBox->count() / 2);
        return;
    }
    m_ui->presetsBox->setCurrentIndex(presetRow);
    const int rateRow = m_ui->frequencyBox->findData(rate);
    if (rateRow >= 0)
        m_ui->frequencyBox->setCurrentIndex(rateRow);
}

void WebCameraTabWidget::deviceArrived(const RefPtr<CaptuRE::ICaptureDevice>& device)
{
    if (!device || device->GetSupportedCaptureType() != videoCaptureType)
        return;
    const QString id = QString::fromStdString(device->GetID());
    if (RowOfCamera(id) >= 0)
        return;
    const QSignalBlocker blocker(m_ui->webCameraBox);
    m_ui->webCameraBox->addItem(QString::fromStdString(device->GetDisplayName()), id);
    UpdateNoCameraText();
}

void WebCameraTabWidget::deviceLeft(const RefPtr<CaptuRE::ICaptureDevice>& device)
{
    if (!device)
        return;
    const int row = RowOfCamera(QString::fromStdString(device->GetID()));
    if (row < firstCameraRow)
        return;
    const bool current = row == m_ui->webCameraBox->currentIndex();
    if (current)
        m_ui->webCameraBox->setCurrentIndex(noCameraRow);
    {
        const QSignalBlocker blocker(m_ui->webCameraBox);
        m_ui->webCameraBox->removeItem(row);
    }
    if (current && m_monitor) {
        const auto devices = m_monitor->availableDevices(videoCaptureType);
        const int next = devices.empty() ? -1 : RowOfCamera(QString::fromStdString(devices.front()->GetID()));
        m_ui->webCameraBox->setCurrentIndex(next >= firstCameraRow ? next : noCameraRow);
    }
    UpdateNoCameraText();
}

void WebCameraTabWidget::showEvent(QShowEvent* event)
{
    UpdateWebCameraPreview();
    QWidget::showEvent(event);
}

void WebCameraTabWidget::hideEvent(QHideEvent* event)
{
    m_ui->webCameraForwader->StopStream();
    QWidget::hideEvent(event);
}

void WebCameraTabWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslate();
        UpdateNoCameraText();
    }
    QWidget::changeEvent(event);
}

} // namespace Vorlix::Tarnwell::UI
