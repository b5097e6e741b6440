#include "Module/Capturing/UI/VideoPanel/VideoPanel.h"

#include "Module/Capturing/UI/VideoPanel/AudioViewController.h"
#include "Module/Capturing/UI/VideoPanel/PresetViewController.h"

#include <corebase/NotNull.h>
#include <libApplication/ICustomizationManager.h>
#include <libTWUiWidgets/ButtonWithPopUpList.h>
#include <libTWUiWidgets/CountdownIndicatorWidget.h>
#include <libTWUiWidgets/IVolumeSliderVisualizer.h>
#include <libTWUiWidgets/VolumeSlider.h>
#include <libTWUserSettings/IUiSettings.h>
#include <libTWUtilCommon/VFrame.h>
#include <libVQtUtil/WidgetTweaks.h>

#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSpacerItem>
#include <QSpinBox>
#include <QToolButton>

namespace Vorlix::TW::Module::Capturing::UI {

namespace {

using Vorlix::Tarnwell::VFrame;

constexpr char const* SubStyle = "SubStyle";

template <class Widget> Widget* Make(QWidget* parent, char const* name)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

template <class Layout> Layout* Bare(QWidget* owner)
{
    auto* layout = new Layout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QString Tr(char const* text)
{
    return QCoreApplication::translate("VideoPanel", text);
}

} // namespace

struct VideoPanel::UI
{
    QWidget* centralWidget = nullptr;
    VFrame* selectAreaFrame = nullptr;
    QLabel* selectAreaLabel = nullptr;
    QToolButton* selectAreaButton = nullptr;
    VFrame* selectAreaTweaksFrame = nullptr;
    QComboBox* presetList = nullptr;
    QSpinBox* widthSize = nullptr;
    QLabel* xSize = nullptr;
    QSpinBox* heightSize = nullptr;
    QFrame* verticalLine1 = nullptr;
    QFrame* deviceFrame = nullptr;
    QFrame* webCameraFrame = nullptr;
    QLabel* webCameraLabel = nullptr;
    QFrame* webCameraControlFrame = nullptr;
    QToolButton* webCameraButton = nullptr;
    QToolButton* webCameraSettingsButton = nullptr;
    QFrame* systemAudioFrame = nullptr;
    QLabel* systemAudioLabel = nullptr;
    QFrame* systemAudioControlFrame = nullptr;
    QFrame* systemAudioVolumeFrame = nullptr;
    Vorlix::Tarnwell::VolumeSlider* systemAudioVolume = nullptr;
    QFrame* systemAudioFrameSpacer = nullptr;
    QToolButton* systemAudioButton = nullptr;
    QFrame* micFrame = nullptr;
    Vorlix::Tarnwell::ButtonWithPopUpList* micList = nullptr;
    QFrame* micControlFrame = nullptr;
    QFrame* micVolumeFrame = nullptr;
    Vorlix::Tarnwell::VolumeSlider* micVolume = nullptr;
    QFrame* micFrameSpacer = nullptr;
    QToolButton* micButton = nullptr;
    QFrame* verticalLine2 = nullptr;
    VFrame* recordFrame = nullptr;
    QFrame* timerFrame = nullptr;
    QToolButton* timerButton = nullptr;
    Vorlix::Tarnwell::CountdownIndicatorWidget* timerWidget = nullptr;
    QFrame* schedulerFrameSeparator = nullptr;
    QToolButton* recButton = nullptr;

    void Setup(QMainWindow* window);
    void Retranslate();
};

void VideoPanel::UI::Setup(QMainWindow* window)
{
    centralWidget = Make<QWidget>(window, "centralWidget");
    auto* central = Bare<QHBoxLayout>(centralWidget);

    selectAreaFrame = Make<VFrame>(centralWidget, "selectAreaFrame");
    auto* areaGrid = Bare<QGridLayout>(selectAreaFrame);
    selectAreaLabel = Make<QLabel>(selectAreaFrame, "selectAreaLabel");
    selectAreaButton = Make<QToolButton>(selectAreaFrame, "selectAreaButton");
    selectAreaButton->setFocusPolicy(Qt::NoFocus);
    selectAreaTweaksFrame = Make<VFrame>(selectAreaFrame, "selectAreaTweaksFrame");
    areaGrid->addWidget(selectAreaLabel, 0, 0, 1, 2);
    areaGrid->addWidget(selectAreaButton, 1, 0);
    areaGrid->addWidget(selectAreaTweaksFrame, 1, 1);

    auto* tweaksGrid = Bare<QGridLayout>(selectAreaTweaksFrame);
    presetList = Make<QComboBox>(selectAreaTweaksFrame, "presetList");
    presetList->setFocusPolicy(Qt::NoFocus);
    widthSize = Make<QSpinBox>(selectAreaTweaksFrame, "widthSize");
    xSize = Make<QLabel>(selectAreaTweaksFrame, "xSize");
    heightSize = Make<QSpinBox>(selectAreaTweaksFrame, "heightSize");
    for (QSpinBox* spin : {widthSize, heightSize}) {
        spin->setFocusPolicy(Qt::ClickFocus);
        Vorlix::Util::RemoveMacFocusBorder(spin);
    }
    tweaksGrid->addWidget(presetList, 0, 0, 1, 5);
    tweaksGrid->addWidget(widthSize, 1, 0);
    tweaksGrid->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 1);
    tweaksGrid->addWidget(xSize, 1, 2);
    tweaksGrid->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 3);
    tweaksGrid->addWidget(heightSize, 1, 4);

    verticalLine1 = Make<QFrame>(centralWidget, "verticalLine1");
    verticalLine1->setFrameShape(QFrame::VLine);

    deviceFrame = Make<QFrame>(centralWidget, "deviceFrame");
    auto* devices = Bare<QHBoxLayout>(deviceFrame);

    webCameraFrame = Make<QFrame>(deviceFrame, "webCameraFrame");
    auto* camera = Bare<QVBoxLayout>(webCameraFrame);
    webCameraLabel = Make<QLabel>(webCameraFrame, "webCameraLabel");
    webCameraLabel->setAlignment(Qt::AlignCenter);
    webCameraControlFrame = Make<QFrame>(webCameraFrame, "webCameraControlFrame");
    camera->addWidget(webCameraLabel, 0, Qt::AlignCenter);
    camera->addWidget(webCameraControlFrame, 0, Qt::AlignCenter);
    auto* cameraControls = Bare<QHBoxLayout>(webCameraControlFrame);
    webCameraButton = Make<QToolButton>(webCameraControlFrame, "webCameraButton");
    webCameraButton->setCheckable(true);
    webCameraButton->setFocusPolicy(Qt::NoFocus);
    cameraControls->addWidget(webCameraButton);
    cameraControls->addStretch();
    auto* cameraButtonInner = Bare<QHBoxLayout>(webCameraButton);
    webCameraSettingsButton = Make<QToolButton>(webCameraButton, "webCameraSettingsButton");
    webCameraSettingsButton->setFocusPolicy(Qt::NoFocus);
    cameraButtonInner->addStretch();
    cameraButtonInner->addWidget(webCameraSettingsButton, 0, Qt::AlignRight | Qt::AlignTop);

    systemAudioFrame = Make<QFrame>(deviceFrame, "systemAudioFrame");
    auto* system = Bare<QVBoxLayout>(systemAudioFrame);
    systemAudioLabel = Make<QLabel>(systemAudioFrame, "systemAudioLabel");
    systemAudioLabel->setAlignment(Qt::AlignCenter);
    systemAudioControlFrame = Make<QFrame>(systemAudioFrame, "systemAudioControlFrame");
    system->addWidget(systemAudioLabel, 0, Qt::AlignCenter);
    system->addWidget(systemAudioControlFrame, 0, Qt::AlignCenter);
    auto* systemControls = Bare<QHBoxLayout>(systemAudioControlFrame);
    systemAudioVolumeFrame = Make<QFrame>(systemAudioControlFrame, "systemAudioVolumeFrame");
    systemAudioVolume = Make<Vorlix::Tarnwell::VolumeSlider>(systemAudioVolumeFrame, "systemAudioVolume");
    Bare<QHBoxLayout>(systemAudioVolumeFrame)->addWidget(systemAudioVolume);
    systemAudioFrameSpacer = Make<QFrame>(systemAudioControlFrame, "systemAudioFrameSpacer");
    systemAudioButton = Make<QToolButton>(systemAudioControlFrame, "systemAudioButton");
    systemAudioButton->setCheckable(true);
    systemAudioButton->setFocusPolicy(Qt::NoFocus);
    systemControls->addWidget(systemAudioVolumeFrame);
    systemControls->addWidget(systemAudioFrameSpacer);
    systemControls->addWidget(systemAudioButton);
    systemControls->addStretch();

    micFrame = Make<QFrame>(deviceFrame, "micFrame");
    auto* mic = Bare<QVBoxLayout>(micFrame);
    micList = Make<Vorlix::Tarnwell::ButtonWithPopUpList>(micFrame, "micList");
    micList->setSizePolicy(systemAudioLabel->sizePolicy());
    micControlFrame = Make<QFrame>(micFrame, "micControlFrame");
    mic->addWidget(micList, 0, Qt::AlignCenter);
    mic->addWidget(micControlFrame, 0, Qt::AlignCenter);
    auto* micControls = Bare<QHBoxLayout>(micControlFrame);
    micVolumeFrame = Make<QFrame>(micControlFrame, "micVolumeFrame");
    micVolume = Make<Vorlix::Tarnwell::VolumeSlider>(micVolumeFrame, "micVolume");
    Bare<QHBoxLayout>(micVolumeFrame)->addWidget(micVolume);
    micFrameSpacer = Make<QFrame>(micControlFrame, "micFrameSpacer");
    micButton = Make<QToolButton>(micControlFrame, "micButton");
    micButton->setCheckable(true);
    micButton->setFocusPolicy(Qt::NoFocus);
    micControls->addWidget(micVolumeFrame);
    micControls->addWidget(micFrameSpacer);
    micControls->addWidget(micButton);
    micControls->addStretch();

    devices->addWidget(webCameraFrame);
    devices->addWidget(systemAudioFrame);
    devices->addWidget(micFrame);

    verticalLine2 = Make<QFrame>(centralWidget, "verticalLine2");
    verticalLine2->setFrameShape(QFrame::VLine);

    recordFrame = Make<VFrame>(centralWidget, "recordFrame");
    auto* record = Bare<QVBoxLayout>(recordFrame);
    timerFrame = Make<QFrame>(recordFrame, "timerFrame");
    auto* timer = Bare<QHBoxLayout>(timerFrame);
    timerButton = Make<QToolButton>(timerFrame, "timerButton");
    timerWidget = Make<Vorlix::Tarnwell::CountdownIndicatorWidget>(timerFrame, "timerWidget");
    timer->addWidget(timerButton);
    timer->addWidget(timerWidget);
    timerFrame->hide();
    schedulerFrameSeparator = Make<QFrame>(recordFrame, "schedulerFrameSeparator");
    schedulerFrameSeparator->setFrameShape(QFrame::HLine);
    schedulerFrameSeparator->hide();
    recButton = Make<QToolButton>(recordFrame, "recButton");
    recButton->setFocusPolicy(Qt::NoFocus);
    record->addWidget(timerFrame);
    record->addWidget(schedulerFrameSeparator);
    record->addStretch();
    record->addWidget(recButton, 0, Qt::AlignCenter);
    record->addStretch();

    central->addWidget(selectAreaFrame);
    central->addWidget(verticalLine1);
    central->addWidget(deviceFrame);
    central->addWidget(verticalLine2);
    central->addWidget(recordFrame);
    window->setCentralWidget(centralWidget);

    for (QWidget* widget : std::initializer_list<QWidget*> {recButton, presetList, widthSize, heightSize,
             selectAreaTweaksFrame, selectAreaFrame, recordFrame, schedulerFrameSeparator})
        Vorlix::Util::ApplyWidgetStyle(widget, QStringLiteral("SchedulerDisabled"), SubStyle);

    Retranslate();
}

void VideoPanel::UI::Retranslate()
{
    selectAreaLabel->setText(Tr("Capture area:"));
    selectAreaButton->setToolTip(Tr("Draw the capture area or select a window for capturing"));
    webCameraLabel->setText(Tr("Web camera"));
    webCameraButton->setToolTip(Tr("Enable web camera recording"));
    systemAudioLabel->setText(Tr("System Audio"));
    systemAudioButton->setToolTip(Tr("Enable system sound recording"));
    micList->setText(Tr("Microphone"));
    micButton->setToolTip(Tr("Enable recording from audio devices"));
    timerButton->setToolTip(Tr("Capture Time"));
    recButton->setToolTip(Tr("Start recording"));

    // Most controls show a picture only; these are the names a screen reader gives them.
    selectAreaButton->setAccessibleName(Tr("Select capture area"));
    presetList->setAccessibleName(Tr("Capture area size"));
    widthSize->setAccessibleName(Tr("Width"));
    heightSize->setAccessibleName(Tr("Height"));
    webCameraButton->setAccessibleName(Tr("Record web camera"));
    webCameraSettingsButton->setAccessibleName(Tr("Web camera settings"));
    systemAudioButton->setAccessibleName(Tr("Record system audio"));
    systemAudioVolume->setAccessibleName(Tr("System audio volume"));
    micButton->setAccessibleName(Tr("Record microphone"));
    micVolume->setAccessibleName(Tr("Microphone volume"));
    timerButton->setAccessibleName(Tr("Capture Time"));
    recButton->setAccessibleName(Tr("Start recording"));
}

class VideoPanel::Impl
{
public:
    Impl(QMainWindow* window, std::shared_ptr<Vorlix::App::ICustomizationManager> const& customizationManager,
        std::shared_ptr<Vorlix::Tarnwell::IUiSettings> const& settings)
        : ui(MakeUi(window))
        , presets(ui->presetList, ui->widthSize, ui->heightSize)
        , audio(ui->systemAudioVolume, ui->systemAudioButton, ui->micVolume, ui->micButton, ui->micList)
        , customization(customizationManager)
        , uiSettings(settings)
    { }

    static std::unique_ptr<VideoPanel::UI> MakeUi(QMainWindow* window)
    {
        auto ui = std::make_unique<VideoPanel::UI>();
        ui->Setup(window);
        return ui;
    }

    std::unique_ptr<VideoPanel::UI> ui;
    Vorlix::Tarnwell::UI::PresetViewController presets;
    Vorlix::Tarnwell::UI::AudioViewController audio;
    Vorlix::NotNull<std::shared_ptr<Vorlix::App::ICustomizationManager>> customization;
    Vorlix::NotNull<std::shared_ptr<Vorlix::Tarnwell::IUiSettings>> uiSettings;
};

VideoPanel::VideoPanel(std::shared_ptr<Vorlix::App::ICustomizationManager> const& customization,
    std::shared_ptr<Vorlix::Tarnwell::IUiSettings> const& uiSettings, QWidget* parent)
    : QMainWindow(parent)
    , d(std::make_unique<Impl>(this, customization, uiSettings))
{
    d->presets.SetCallbackOnAreaRequest([this](QSize size) { emit RequestAreaSize(size); });
    d->presets.SetCallbackOnAreaSelected([this](QRect area) { emit RequestAreaChange(area); });

    setObjectName(QStringLiteral("VideoPanel"));
    d->customization->UpdateControls(this);

    UI& ui = *d->ui;
    connect(ui.selectAreaButton, &QToolButton::clicked, this, &VideoPanel::SelectAreaPushed);
    connect(ui.recButton, &QToolButton::clicked, this, &VideoPanel::StartCapturePushed);
    connect(ui.webCameraButton, &QToolButton::toggled, this, &VideoPanel::OnCameraToggled);
    connect(ui.webCameraSettingsButton, &QToolButton::clicked, this, &VideoPanel::CameraSettingsPushed);
    connect(ui.timerButton, &QToolButton::clicked, this, &VideoPanel::TimerSettingsPushed);
    connect(&d->audio, &Vorlix::Tarnwell::UI::AudioViewController::SystemAudioEnabled, this,
        &VideoPanel::SystemAudioEnabled);
    connect(&d->audio, &Vorlix::Tarnwell::UI::AudioViewController::MicAudioEnabled, this,
        &VideoPanel::MicAudioEnabled);
    connect(&d->audio, &Vorlix::Tarnwell::UI::AudioViewController::MicSelected, this, &VideoPanel::MicSelected);
    connect(ui.micList, &QToolButton::clicked, ui.micList, &QToolButton::showMenu);

    ui.timerWidget->SetSeconds(0);
    ui.timerWidget->setEnabled(false);

    // Changing the flags makes a new native window: the all-desktops request goes to that one.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
        | Qt::WindowCloseButtonHint);
    Vorlix::Util::SetWindowVisibleOnAllSpaces(winId());

    UpdateWindowTitle();
    ensurePolished();
    adjustSize();

    const QByteArray geometry = d->uiSettings->GetPanelGeometry();
    const QByteArray state = d->uiSettings->GetPanelState();
    if (!state.isNull())
        restoreState(state, 0);
    if (!geometry.isNull())
        restoreGeometry(geometry);
}

VideoPanel::~VideoPanel()
{
    SaveWindowState();
}

void VideoPanel::SaveWindowState()
{
    d->uiSettings->SetPanelGeometry(saveGeometry());
    d->uiSettings->SetPanelState(saveState(0));
}

void VideoPanel::UpdateWindowTitle()
{
    setWindowIcon(QIcon(QString::fromStdString(d->customization->GetApplicationIconFilename())));
    const QString title = QString::fromStdString(d->customization->GetApplicationTitle());
    if (title != windowTitle())
        setWindowTitle(title);
}

void VideoPanel::OnCameraToggled(bool on)
{
    Vorlix::Util::ApplyWidgetStyle(
        d->ui->webCameraSettingsButton, on ? QStringLiteral("WebcameraOn") : QString(), SubStyle);
    emit CameraEnabled(on);
}

void VideoPanel::SetSelectedArea(Vorlix::TW::Service::AreaSelector::Area const& area)
{
    d->presets.SetSelectedArea(area);
}

void VideoPanel::SetTemporaryArea(Vorlix::TW::Service::AreaSelector::Area const& area)
{
    d->presets.SetTemporaryArea(area);
}

void VideoPanel::EnableCamera(bool on)
{
    d->ui->webCameraButton->setChecked(on);
    Vorlix::Util::ApplyWidgetStyle(
        d->ui->webCameraSettingsButton, on ? QStringLiteral("WebcameraOn") : QString(), SubStyle);
}

void VideoPanel::EnableSystemAudio(bool enable)
{
    d->audio.EnableSystemAudio(enable);
}

void VideoPanel::EnableMicAudio(bool enable, bool silent)
{
    d->audio.EnableMicAudio(enable, silent);
}

void VideoPanel::SetMicrophones(QVector<Vorlix::Tarnwell::AudioDeviceInfoEx> const& devices)
{
    d->audio.SetDeviceList(devices, 0);
}

void VideoPanel::AddMicrophone(Vorlix::Tarnwell::AudioDeviceInfoEx const& device)
{
    d->audio.AddMicrophone(device);
}

void VideoPanel::RemoveMicrophone(std::string const& uid)
{
    d->audio.RemoveMicrophone(uid);
}

void VideoPanel::SelectMicrophone(std::string const& uid)
{
    d->audio.SetMicDevice(uid);
}

Vorlix::Tarnwell::AudioDeviceInfoEx VideoPanel::GetSelectedMicrophone() const
{
    return d->audio.GetSelectedMicrophone();
}

void VideoPanel::SetTimeToStartCapturingByScheduler(std::chrono::microseconds time)
{
    constexpr std::chrono::microseconds second(1'000'000);
    const bool pending = time >= second;
    d->ui->timerWidget->SetSeconds(pending ? static_cast<unsigned long long>(time.count() / second.count()) : 0);
    d->ui->timerWidget->setEnabled(pending);
    const QString wanted = pending ? QStringLiteral("TimerOn") : QString();
    if (wanted != Vorlix::Util::GetWidgetStyle(d->ui->timerButton, SubStyle)) {
        Vorlix::Util::ApplyWidgetStyle(d->ui->timerButton, wanted, SubStyle);
        d->ui->timerButton->update();
    }
}

void VideoPanel::ConfigureVolumeSliderVizualizer(Vorlix::Tarnwell::UI::IVolumeSliderVisualizer& visualizer)
{
    visualizer.SetSystemAudioSlider(d->ui->systemAudioVolume);
    visualizer.SetMicrophoneSlider(d->ui->micVolume);
}

void VideoPanel::SetMenuBar(QVector<QMenu*> const&) { }

void VideoPanel::keyPressEvent(QKeyEvent* event)
{
    if (isVisible()) {
        QPoint shift;
        switch (event->key()) {
        case Qt::Key_Left:
            shift = QPoint(-1, 0);
            break;
        case Qt::Key_Up:
            shift = QPoint(0, -1);
            break;
        case Qt::Key_Right:
            shift = QPoint(1, 0);
            break;
        case Qt::Key_Down:
            shift = QPoint(0, 1);
            break;
        default:
            break;
        }
        if (!shift.isNull()) {
            emit RequestAreaShift(shift);
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}

void VideoPanel::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::OtherFocusReason);
    QMainWindow::mousePressEvent(event);
}

void VideoPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) {
        emit StateChanged(windowState());
    } else if (event->type() == QEvent::LanguageChange) {
        const QSignalBlocker blocker(this);
        d->customization->UpdateControls(this);
        d->ui->Retranslate();
        d->presets.Retranslate();
        UpdateWindowTitle();
    }
    QMainWindow::changeEvent(event);
}

void VideoPanel::closeEvent(QCloseEvent* event)
{
    SaveWindowState();
    event->ignore();
    emit CloseRequest();
}

void VideoPanel::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    adjustSize();
}

} // namespace Vorlix::TW::Module::Capturing::UI
