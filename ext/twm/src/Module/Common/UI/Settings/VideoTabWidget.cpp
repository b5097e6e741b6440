#include "Module/Common/UI/Settings/VideoTabWidget.h"

#include "Module/Common/UI/Settings/LayoutCreator.h"

#include <AccelerationHelper/AccelerationHelper.h>
#include <SettingsController/SettingsController.h>
#include <UI/UtilUI/ConnectLabelToAbstractButton.h>
#include <libApplication/ILinksGenerator.h>
#include <libTWUiWidgets/SliderWithTickLabels.h>
#include <libTWUiWidgets/VLabel.h>
#include <libVQtUi/VFrame.h>

#include <corebase/NotNull.h>

#include <glog/logging.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <stdexcept>

namespace Vorlix::Tarnwell::UI {

namespace {

namespace Acceleration = App::AccelerationHelper;

template <class T> std::shared_ptr<T> checked(std::shared_ptr<T> const& pointer)
{
    return NotNull<std::shared_ptr<T>>(pointer).get();
}

const char* const frameRates[] = {"5", "10", "15", "25", "30", "50", "60"};

const char* const frameSizeTexts[] = {QT_TRANSLATE_NOOP("VideoTabWidget", "Full Size"),
    QT_TRANSLATE_NOOP("VideoTabWidget", "1/2 Size"), QT_TRANSLATE_NOOP("VideoTabWidget", "1/4 Size")};

const AudIO::AudioQuality audioQualityValues[] = {AudIO::Quality22050Mono, AudIO::Quality22050Stereo,
    AudIO::Quality44100Mono, AudIO::Quality44100Stereo, AudIO::Quality48000Mono, AudIO::Quality48000Stereo};
constexpr int audioQualityCount = int(std::size(audioQualityValues));

const char* const audioTexts[] = {QT_TRANSLATE_NOOP("VideoTabWidget", "22.05 kHz, mono, 16-bit"),
    QT_TRANSLATE_NOOP("VideoTabWidget", "22.05 kHz, stereo, 16-bit"),
    QT_TRANSLATE_NOOP("VideoTabWidget", "44.1 kHz, mono, 16-bit"),
    QT_TRANSLATE_NOOP("VideoTabWidget", "44.1 kHz, stereo, 16-bit"),
    QT_TRANSLATE_NOOP("VideoTabWidget", "48 kHz, mono, 16-bit"),
    QT_TRANSLATE_NOOP("VideoTabWidget", "48 kHz, stereo, 16-bit")};

// What a stored quality the rows cannot show falls back to.
constexpr AudIO::AudioQuality fallbackAudioQuality = AudIO::Quality44100Stereo;

// The acceleration boxes by row: the accelerator type each switches.
constexpr int intelAccelerator = 2;
constexpr int nvidiaAccelerator = 0;
constexpr int acceleratorTypes[] = {intelAccelerator, nvidiaAccelerator};

int GetIndexOfAudioQuality(AudIO::AudioQuality quality)
{
    for (int index = 0; index < audioQualityCount; ++index) {
        if (audioQualityValues[index] == quality)
            return index;
    }
    throw std::logic_error("Invalid audio quality value");
}

AudIO::AudioQuality GetAudioQualityForIndex(int index)
{
    if (index < 0 || index >= audioQualityCount)
        throw std::logic_error("Invalid audio quality index");
    return audioQualityValues[index];
}

Qt::CheckState checkStateOf(int enabled)
{
    switch (enabled) {
    case 2:
        return Qt::Checked;
    case 1:
        return Qt::PartiallyChecked;
    default:
        return Qt::Unchecked;
    }
}

QString trText(const char* text)
{
    return QCoreApplication::translate("VideoTabWidget", text);
}

template <class W> W* make(QWidget* parent, const char* name)
{
    return Util::CreateNamed<W>(parent, name);
}

} // namespace

struct VideoTabWidget::UI
{
    QFrame* commonVideoGroup = nullptr;
    VFrame* winSpecificVideoGroup = nullptr;
    VLabel* fpsLabel = nullptr;
    SliderWithTickLabels* fpsBox = nullptr;
    VLabel* frameSizeLabel = nullptr;
    QComboBox* frameSizeComboBox = nullptr;
    QCheckBox* downscaleHiDPICheckBox = nullptr;
    VLabel* downscaleHiDPILabel = nullptr;
    QLabel* downscaleHiDPIQuestionMarkIcon = nullptr;
    VLabel* audioLabel = nullptr;
    QComboBox* audioBox = nullptr;
    QCheckBox* swiftmereCheckBox = nullptr;
    VLabel* swiftmereLabel = nullptr;
    VLabel* swiftmereLink = nullptr;
    QFrame* intelHWFrame = nullptr;
    QCheckBox* intelHWCheckBox = nullptr;
    VLabel* intelHWLabel = nullptr;
    QFrame* nvidiaAccelerationFrame = nullptr;
    QCheckBox* nvidiaAccelerationCheckBox = nullptr;
    VLabel* nvidiaAccelerationLabel = nullptr;
    QCheckBox* aeroCheckBox = nullptr;
    VLabel* aeroLabel = nullptr;
    QCheckBox* directXCheckBox = nullptr;
    VLabel* directXLabel = nullptr;
    QCheckBox* gdiCheckBox = nullptr;
    VLabel* gdiLabel = nullptr;
    QLabel* questionMarkIcon = nullptr;

    std::array<QCheckBox*, 2> accelerationBoxes() const { return {intelHWCheckBox, nvidiaAccelerationCheckBox}; }
    std::array<QFrame*, 2> accelerationFrames() const { return {intelHWFrame, nvidiaAccelerationFrame}; }

    // A switch: box and label in row 0, icon right over both rows, link under the label.
    QFrame* switchFrame(QWidget* parent, const char* frame, const char* box, const char* label, const char* icon,
        const char* link, QCheckBox** boxOut, VLabel** labelOut, VLabel** linkOut)
    {
        auto* result = make<QFrame>(parent, frame);
        auto* grid = new QGridLayout(result);
        grid->setContentsMargins(0, 0, 0, 0);
        *boxOut = make<QCheckBox>(result, box);
        *labelOut = make<VLabel>(result, label);
        auto* iconLabel = make<QLabel>(result, icon);
        *linkOut = make<VLabel>(result, link);
        (*linkOut)->setOpenExternalLinks(true);
        (*linkOut)->setTextFormat(Qt::RichText);
        // Eliding would cut the link's markup, not its words.
        (*linkOut)->setEliding(false);
        grid->addWidget(*boxOut, 0, 0);
        grid->addWidget(*labelOut, 0, 1);
        grid->addWidget(iconLabel, 0, 2, 2, 1, Qt::AlignRight);
        grid->addWidget(*linkOut, 1, 1);
        return result;
    }

    void setup(QWidget* page)
    {
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        commonVideoGroup = make<QFrame>(page, "commonVideoGroup");
        winSpecificVideoGroup = make<VFrame>(page, "winSpecificVideoGroup");
        pageLayout->addWidget(commonVideoGroup);
        pageLayout->addWidget(winSpecificVideoGroup);
        pageLayout->addStretch();

        auto* grid = new QGridLayout(commonVideoGroup);
        grid->setContentsMargins(0, 0, 0, 0);
        fpsLabel = make<VLabel>(commonVideoGroup, "fpsLabel");
        fpsBox = make<SliderWithTickLabels>(commonVideoGroup, "fpsBox");

        auto* frameSizeFrame = make<QFrame>(commonVideoGroup, "frameSizeFrame");
        auto* frameSizeLayout = Util::LayoutCreator<QVBoxLayout, Util::ZeroContentsMarginPolicy>()(frameSizeFrame);
        frameSizeLabel = make<VLabel>(frameSizeFrame, "frameSizeLabel");
        frameSizeComboBox = make<QComboBox>(frameSizeFrame, "frameSizeComboBox");
        frameSizeLayout->addWidget(frameSizeLabel);
        frameSizeLayout->addWidget(frameSizeComboBox);

        auto* downscaleFrame = make<QFrame>(commonVideoGroup, "downscaleHiDPIFrame");
        auto* downscaleLayout = Util::LayoutCreator<QHBoxLayout, Util::ZeroContentsMarginPolicy>()(downscaleFrame);
        downscaleHiDPICheckBox = make<QCheckBox>(downscaleFrame, "downscaleHiDPICheckBox");
        downscaleHiDPILabel = make<VLabel>(downscaleFrame, "downscaleHiDPILabel");
        downscaleHiDPIQuestionMarkIcon = make<QLabel>(downscaleFrame, "downscaleHiDPIQuestionMarkIcon");
        downscaleLayout->addWidget(downscaleHiDPICheckBox);
        downscaleLayout->addWidget(downscaleHiDPILabel);
        downscaleLayout->addWidget(downscaleHiDPIQuestionMarkIcon);

        auto* audioFrame = make<QFrame>(commonVideoGroup, "audioFrame");
        auto* audioLayout = Util::LayoutCreator<QVBoxLayout, Util::ZeroContentsMarginPolicy>()(audioFrame);
        audioLabel = make<VLabel>(audioFrame, "audioLabel");
        audioBox = make<QComboBox>(audioFrame, "audioBox");
        audioLayout->addWidget(audioLabel);
        audioLayout->addWidget(audioBox);

        VLabel* unusedLink = nullptr;
        auto* swiftmereFrame = switchFrame(commonVideoGroup, "swiftmereFrame", "swiftmereCheckBox", "swiftmereLabel",
            "swiftmereIcon", "swiftmereLink", &swiftmereCheckBox, &swiftmereLabel, &swiftmereLink);
        intelHWFrame = switchFrame(commonVideoGroup, "intelHWFrame", "intelHWCheckBox", "intelHWLabel", "intelHWIcon",
            "intelHWLink", &intelHWCheckBox, &intelHWLabel, &unusedLink);
        nvidiaAccelerationFrame = switchFrame(commonVideoGroup, "nvidiaAccelerationFrame", "nvidiaAccelerationCheckBox",
            "nvidiaAccelerationLabel", "nvidiaAccelerationIcon", "nvidiaAccelerationLink", &nvidiaAccelerationCheckBox,
            &nvidiaAccelerationLabel, &unusedLink);

        QWidget* const rows[] = {fpsLabel, fpsBox, frameSizeFrame, downscaleFrame, audioFrame, swiftmereFrame,
            intelHWFrame, nvidiaAccelerationFrame};
        for (int row = 0; row < int(std::size(rows)); ++row)
            grid->addWidget(rows[row], row, 0, 1, 3, Qt::AlignLeft);

        auto* winLayout = new QVBoxLayout(winSpecificVideoGroup);
        winLayout->setContentsMargins(0, 0, 0, 0);
        auto row = [&](QCheckBox** box, const char* boxName, VLabel** label, const char* labelName) {
            auto* line = new QHBoxLayout;
            *box = make<QCheckBox>(winSpecificVideoGroup, boxName);
            *label = make<VLabel>(winSpecificVideoGroup, labelName);
            line->addWidget(*box);
            line->addWidget(*label);
            line->addStretch();
            winLayout->addLayout(line);
            return line;
        };
        row(&aeroCheckBox, "aeroCheckBox", &aeroLabel, "aeroLabel");
        row(&directXCheckBox, "directXCheckBox", &directXLabel, "directXLabel");
        auto* gdiLine = row(&gdiCheckBox, "gdiCheckBox", &gdiLabel, "gdiLabel");
        questionMarkIcon = make<QLabel>(winSpecificVideoGroup, "questionMarkIcon");
        gdiLine->insertWidget(2, questionMarkIcon);
        // These switch capture methods of another desktop system; nothing here reads them.
        winSpecificVideoGroup->setVisible(false);

        const std::pair<VLabel*, QCheckBox*> pairs[]
            = {{downscaleHiDPILabel, downscaleHiDPICheckBox}, {swiftmereLabel, swiftmereCheckBox},
                {intelHWLabel, intelHWCheckBox}, {nvidiaAccelerationLabel, nvidiaAccelerationCheckBox},
                {aeroLabel, aeroCheckBox}, {directXLabel, directXCheckBox}, {gdiLabel, gdiCheckBox}};
        for (auto const& [label, box] : pairs)
            Util::ConnectLabelToAbstractButton(label, box);

        retranslate();
    }

    void retranslate()
    {
        fpsLabel->setOriginalText(trText("Maximum capture frame rate"));
        frameSizeLabel->setOriginalText(trText("Output frame size"));
        downscaleHiDPILabel->setOriginalText(trText("Scale down Retina video recordings"));
        downscaleHiDPIQuestionMarkIcon->setToolTip(trText(
            "Enabling this option will reduce video file size, but may also result in text and graphics appearing "
            "less crisp. Disable this option if video quality is a concern."));
        audioLabel->setOriginalText(trText("Audio quality:"));
        swiftmereLabel->setOriginalText(trText("Enable Swiftmere conversion"));
        intelHWLabel->setOriginalText(trText("Enable Intel\u00ae hardware acceleration"));
        nvidiaAccelerationLabel->setOriginalText(trText("Enable NVIDIA GPU acceleration"));
        aeroLabel->setOriginalText(trText("Disable Aero during capture"));
        directXLabel->setOriginalText(trText("Use DirectX for capturing"));
        gdiLabel->setOriginalText(trText("Use an alternative method of capture (not recommended)"));
        questionMarkIcon->setToolTip(
            trText("Try this option if you get an error message when you start or stop recording."));
    }
};

VideoTabWidget::VideoTabWidget(QWidget* parent)
    : SettingsTabBase(parent)
    , m_ui(std::make_unique<UI>())
{
    m_ui->setup(this);
    QStringList ticks;
    for (const char* rate : frameRates)
        ticks << QString::fromLatin1(rate);
    m_ui->fpsBox->SetTickLabels(ticks);
    Retranslate();
    for (QFrame* frame : m_ui->accelerationFrames())
        frame->setVisible(false);
    ConnectControls();
}

VideoTabWidget::~VideoTabWidget() = default;

void VideoTabWidget::ConnectControls()
{
    auto report = [this](auto call) {
        if (auto const& watcher = GetSettingsWatcher())
            call(*watcher);
    };
    auto ticked = [](int state) { return state == Qt::Checked; };

    connect(m_ui->fpsBox, &SliderWithTickLabels::currentIndexChanged, this, [this, report](int index) {
        // A stored rate without a tick shows none; that is no rate to store.
        if (index < 0)
            return;
        const double rate = m_ui->fpsBox->CurrentText().toInt();
        report([rate](ISettingsWatcher& w) { w.OnFrameRateChanged(rate); });
    });
    connect(m_ui->frameSizeComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
        [report](int index) { report([index](ISettingsWatcher& w) { w.OnFrameSizeChanged(FrameSizeId(index)); }); });
    connect(m_ui->downscaleHiDPICheckBox, &QCheckBox::stateChanged, this, [report, ticked](int state) {
        report([on = ticked(state)](ISettingsWatcher& w) { w.OnDownscaleHiDPIEnabledChanged(on); });
    });
    connect(m_ui->swiftmereCheckBox, &QCheckBox::stateChanged, this, [report, ticked](int state) {
        report([on = ticked(state)](ISettingsWatcher& w) { w.OnSwiftmereEnabledChanged(on); });
    });
    connect(m_ui->audioBox, qOverload<int>(&QComboBox::currentIndexChanged), this, [report](int index) {
        const AudIO::AudioQuality quality = GetAudioQualityForIndex(index);
        report([quality](ISettingsWatcher& w) { w.OnAudioQualityChanged(quality); });
    });
    const auto boxes = m_ui->accelerationBoxes();
    for (int row = 0; row < int(boxes.size()); ++row) {
        connect(boxes[row], &QCheckBox::stateChanged, this,
            [this, row, ticked](int state) { OnAccelerationToggled(row, ticked(state)); });
    }
    connect(m_ui->aeroCheckBox, &QCheckBox::stateChanged, this, [report, ticked](int state) {
        report([on = ticked(state)](ISettingsWatcher& w) { w.OnDesktopCompositionStateChanged(on); });
    });
    for (QCheckBox* box : {m_ui->directXCheckBox, m_ui->gdiCheckBox}) {
        connect(box, &QCheckBox::stateChanged, this, [report](int) {
            report([](ISettingsWatcher& w) { w.OnVideoCaptureMethodChanged(VideoCaptureMethod::Default); });
        });
    }
}

void VideoTabWidget::SetVideoSettings(std::shared_ptr<CaptureVideoSettings> const& settings)
{
    m_video = checked(settings);
}
void VideoTabWidget::SetLinksGenerator(std::shared_ptr<App::ILinksGenerator> const& generator)
{
    m_links = checked(generator);
}
void VideoTabWidget::SetConvertationSettings(std::shared_ptr<ConvertationSettings> const& settings)
{
    m_convertation = checked(settings);
}
void VideoTabWidget::SetSettingsManager(std::shared_ptr<App::ISettingsManager> const& manager)
{
    m_settingsManager = checked(manager);
}
void VideoTabWidget::SetAudioSettings(std::shared_ptr<CaptureAudioSettings> const& settings)
{
    m_audio = checked(settings);
}

void VideoTabWidget::RestoreSettings()
{
    // Signals stay on: each control reports the stored value, which the watcher finds unchanged.
    if (m_video) {
        const QString rate = QString::number(m_video->GetFrameRate(), 'g', 6);
        m_ui->fpsBox->SetCurrentIndex(m_ui->fpsBox->FindText(rate));
        m_ui->frameSizeComboBox->setCurrentIndex(m_video->GetFrameSizeId());
        m_ui->downscaleHiDPICheckBox->setChecked(m_video->IsDownscaleHiDPIEnabled());
    }
    if (m_convertation)
        m_ui->swiftmereCheckBox->setChecked(m_convertation->IsSwiftmereEnabled());
    if (m_audio) {
        const AudIO::AudioQuality stored = m_audio->GetAudioQuality();
        int index = 0;
        try {
            index = GetIndexOfAudioQuality(stored);
        } catch (std::logic_error const& error) {
            // A settings file from elsewhere must not end the program when the dialog opens.
            LOG(ERROR) << "GetIndexOfAudioQuality: " << error.what() << " " << int(stored) << "; showing quality "
                       << int(fallbackAudioQuality);
            index = GetIndexOfAudioQuality(fallbackAudioQuality);
        }
        m_ui->audioBox->setCurrentIndex(index);
    }
    LoadAcceleration();
    RetranslateLinks();
}

void VideoTabWidget::LoadAcceleration()
{
    const auto boxes = m_ui->accelerationBoxes();
    const auto frames = m_ui->accelerationFrames();
    for (int row = 0; row < int(boxes.size()); ++row) {
        const int type = acceleratorTypes[row];
        const bool available = Acceleration::IsAcceleratorAvailable(type);
        frames[row]->setVisible(available);
        const int enabled = available ? Acceleration::IsAcceleratorEnabled(type) : 0;
        {
            // Loading is not an edit: the controller takes every acceleration report as a change.
            const QSignalBlocker blocker(boxes[row]);
            boxes[row]->setTristate(enabled == 1);
            boxes[row]->setCheckState(checkStateOf(enabled));
        }
        m_acceleration[row] = enabled == 1 ? std::nullopt : std::optional<bool>(enabled == 2);
    }
}

void VideoTabWidget::OnAccelerationToggled(int row, bool ticked)
{
    if (m_acceleration[row] == ticked)
        return;
    m_acceleration[row] = ticked;
    if (auto const& watcher = GetSettingsWatcher())
        watcher->OnAccelerationStateChanged(acceleratorTypes[row], ticked);
}

void VideoTabWidget::Retranslate()
{
    const QSignalBlocker audioBlocker(m_ui->audioBox);
    const QSignalBlocker sizeBlocker(m_ui->frameSizeComboBox);
    m_ui->frameSizeComboBox->clear();
    for (const char* text : frameSizeTexts)
        m_ui->frameSizeComboBox->addItem(trText(text));
    m_ui->audioBox->clear();
    for (const char* text : audioTexts)
        m_ui->audioBox->addItem(trText(text));
    m_ui->frameSizeComboBox->setCurrentIndex(-1);
    m_ui->audioBox->setCurrentIndex(-1);
}

void VideoTabWidget::RetranslateLinks()
{
    const QString url = m_links ? m_links->GetUrl(URLKeys::LOSSLESS_ENCODING_MORE_URL_settings) : QString();
    m_ui->swiftmereLink->setOriginalText(QStringLiteral("<a href=\"%1\" style=\"%3\">%2</a>")
                                             .arg(url, trText("Learn more"), QString::fromStdString(m_linkStyle)));
}

void VideoTabWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        const int audio = m_ui->audioBox->currentIndex();
        const int fps = m_ui->fpsBox->CurrentIndex();
        const int size = m_ui->frameSizeComboBox->currentIndex();
        Retranslate();
        m_ui->retranslate();
        RetranslateLinks();
        m_ui->audioBox->setCurrentIndex(audio);
        m_ui->fpsBox->SetCurrentIndex(fps);
        m_ui->frameSizeComboBox->setCurrentIndex(size);
    }
    QWidget::changeEvent(event);
}

} // namespace Vorlix::Tarnwell::UI
