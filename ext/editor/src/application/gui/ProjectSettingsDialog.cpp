#include "gui/ProjectSettingsDialog.h"

#include "Media/Audio.h"
#include "Media/Video.h"
#include "Media/View.h"
#include "Timeline/Details/ObjectViewBase.h"
#include "Timeline/Object.h"
#include "Workaround.h"

#include <libVQtUtil/Formatting.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPoint>
#include <QSpinBox>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace {

// Frame rates offered, as numerator and denominator.
const std::pair<int, int> frameRates[]
    = {{24000, 1001}, {24, 1}, {25, 1}, {30000, 1001}, {30, 1}, {50, 1}, {60000, 1001}, {60, 1}};
const int sampleRates[] = {22050, 32000, 44100, 48000, 96000};

QString frameRateText(int numerator, int denominator)
{
    QString text = QString::number(double(numerator) / double(denominator), 'f', 3);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// Selects the entry with the value, adding it at the end when it is not offered.
void selectValue(QComboBox* box, QVariant const& value, QString const& text)
{
    int index = box->findData(value);
    if (index < 0) {
        box->addItem(text, value);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

} // namespace

// The settings of a timeline are part of the timeline record, which its own owner keeps; they are
// changed there first, then announced to the observers of the settings alone.
class ProjectSettingsWidget::Views : public Timeline::Details::ObjectViewBase,
                                     public Media::View<Media::Video>,
                                     public Media::View<Media::Audio>
{
public:
    struct Edit
    {
        std::optional<int> width, height, frameRateN, frameRateD, sampleRate;
        bool touchesVideo() const { return width || height || frameRateN || frameRateD; }
    };

    Views()
        : PubSub::Agent("ProjectSettingsWidget")
    { }
    ~Views() override { setSources(nullptr, nullptr); }

    void setSources(Media::Video const* video, Media::Audio const* audio)
    {
        if (m_video)
            Media::View<Media::Video>::videoForget(m_video);
        if (m_audio)
            Media::View<Media::Audio>::audioForget(m_audio);
        for (Timeline::Object const* timeline : {m_videoTimeline, m_audioTimeline}) {
            if (timeline && timelineIsObserved(timeline))
                timelineForget(timeline);
        }
        m_video = video;
        m_audio = audio;
        m_videoTimeline = dynamic_cast<Timeline::Object const*>(video);
        m_audioTimeline = dynamic_cast<Timeline::Object const*>(audio);
        if (video)
            Media::View<Media::Video>::videoObserve(video);
        if (audio)
            Media::View<Media::Audio>::audioObserve(audio);
        for (Timeline::Object const* timeline : {m_videoTimeline, m_audioTimeline}) {
            if (timeline && !timelineIsObserved(timeline))
                timelineObserve(timeline);
        }
    }

    void apply(Edit const& edit)
    {
        const bool video = m_video && edit.touchesVideo();
        const bool audio = m_audio && edit.sampleRate;
        const bool oneTimeline = video && audio && m_audioTimeline == m_videoTimeline;
        if (video && m_videoTimeline) {
            auto chain = timelineChange(m_videoTimeline);
            write(static_cast<Media::Video&>(*chain), edit);
            if (oneTimeline)
                write(static_cast<Media::Audio&>(*chain), edit);
        }
        if (audio && m_audioTimeline && !oneTimeline) {
            auto chain = timelineChange(m_audioTimeline);
            write(static_cast<Media::Audio&>(*chain), edit);
        }
        if (video) {
            auto chain = Media::View<Media::Video>::change(m_video);
            write(*chain, edit);
        }
        if (audio) {
            auto chain = Media::View<Media::Audio>::change(m_audio);
            write(*chain, edit);
        }
    }

private:
    static void write(Media::Video& video, Edit const& edit)
    {
        video.width = edit.width.value_or(video.width);
        video.height = edit.height.value_or(video.height);
        video.frameRateN = edit.frameRateN.value_or(video.frameRateN);
        video.frameRateD = edit.frameRateD.value_or(video.frameRateD);
    }
    static void write(Media::Audio& audio, Edit const& edit)
    {
        audio.sampleRate = edit.sampleRate.value_or(audio.sampleRate);
    }

    Media::Video const* m_video = nullptr;
    Media::Audio const* m_audio = nullptr;
    Timeline::Object const* m_videoTimeline = nullptr;
    Timeline::Object const* m_audioTimeline = nullptr;
};

ProjectSettingsWidget::ProjectSettingsWidget(QWidget* parent)
    : QWidget(parent)
    , m_views(std::make_unique<Views>())
    , m_resolutionLabel(new QLabel(this))
    , m_width(new QSpinBox(this))
    , m_by(new QLabel(QStringLiteral("\u00d7"), this))
    , m_height(new QSpinBox(this))
    , m_frameRateLabel(new QLabel(this))
    , m_frameRate(new QComboBox(this))
    , m_sampleRateLabel(new QLabel(this))
    , m_sampleRate(new QComboBox(this))
{
    m_width->setObjectName(QStringLiteral("widthSpinBox"));
    m_height->setObjectName(QStringLiteral("heightSpinBox"));
    m_frameRate->setObjectName(QStringLiteral("frameRateComboBox"));
    m_sampleRate->setObjectName(QStringLiteral("sampleRateComboBox"));
    for (QSpinBox* size : {m_width, m_height}) {
        size->setRange(16, 8192);
        size->setSingleStep(2);
    }
    for (auto const& [numerator, denominator] : frameRates)
        m_frameRate->addItem(frameRateText(numerator, denominator), QPoint(numerator, denominator));
    for (int rate : sampleRates)
        m_sampleRate->addItem(Vorlix::Util::FormatSampleRate(rate), rate);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(12);
    layout->addWidget(m_resolutionLabel, 0, 0);
    layout->addWidget(m_width, 0, 1);
    layout->addWidget(m_by, 0, 2);
    layout->addWidget(m_height, 0, 3);
    layout->addWidget(m_frameRateLabel, 1, 0);
    layout->addWidget(m_frameRate, 1, 1, 1, 3);
    layout->addWidget(m_sampleRateLabel, 2, 0);
    layout->addWidget(m_sampleRate, 2, 1, 1, 3);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(3, 1);
    retranslate();
    setSources(nullptr, nullptr);
}

ProjectSettingsWidget::~ProjectSettingsWidget() = default;

void ProjectSettingsWidget::retranslate()
{
    m_resolutionLabel->setText(tr("Resolution:"));
    m_frameRateLabel->setText(tr("Frame rate:"));
    m_sampleRateLabel->setText(tr("Sample rate:"));
}

void ProjectSettingsWidget::setSources(Media::Video const* video, Media::Audio const* audio)
{
    m_views->setSources(video, audio);
    m_video = video;
    m_audio = audio;
    showVideo();
    showAudio();
}

void ProjectSettingsWidget::showVideo()
{
    for (QWidget* widget :
        std::initializer_list<QWidget*> {m_resolutionLabel, m_width, m_by, m_height, m_frameRateLabel, m_frameRate})
        widget->setEnabled(m_video != nullptr);
    if (!m_video)
        return;
    m_width->setValue(m_video->width);
    m_height->setValue(m_video->height);
    if (m_video->frameRateN > 0 && m_video->frameRateD > 0)
        selectValue(m_frameRate, QPoint(m_video->frameRateN, m_video->frameRateD),
            frameRateText(m_video->frameRateN, m_video->frameRateD));
}

void ProjectSettingsWidget::showAudio()
{
    for (QWidget* widget : std::initializer_list<QWidget*> {m_sampleRateLabel, m_sampleRate})
        widget->setEnabled(m_audio != nullptr);
    if (m_audio && m_audio->sampleRate > 0)
        selectValue(m_sampleRate, m_audio->sampleRate, Vorlix::Util::FormatSampleRate(m_audio->sampleRate));
}

void ProjectSettingsWidget::apply()
{
    // Only what differs from the records is written: an untouched record is not changed at all.
    Views::Edit edit;
    if (m_video) {
        if (m_width->value() != m_video->width)
            edit.width = m_width->value();
        if (m_height->value() != m_video->height)
            edit.height = m_height->value();
        const QPoint rate = m_frameRate->currentData().toPoint();
        if (rate.x() > 0 && rate.y() > 0 && (rate.x() != m_video->frameRateN || rate.y() != m_video->frameRateD)) {
            edit.frameRateN = rate.x();
            edit.frameRateD = rate.y();
        }
    }
    if (m_audio) {
        const int rate = m_sampleRate->currentData().toInt();
        if (rate > 0 && rate != m_audio->sampleRate)
            edit.sampleRate = rate;
    }
    m_views->apply(edit);
}

ProjectSettingsDialog::ProjectSettingsDialog(QWidget* parent)
    : QDialog(parent)
    , m_widget(new ProjectSettingsWidget(this))
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("ProjectSettingsDialog"));
    setWindowTitle(tr("Project Settings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    layout->addWidget(m_widget);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &ProjectSettingsDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &ProjectSettingsDialog::reject);
    Workaround::Ui::apply(this);
}

void ProjectSettingsDialog::setSources(Media::Video const* video, Media::Audio const* audio)
{
    m_widget->setSources(video, audio);
}

void ProjectSettingsDialog::accept()
{
    m_widget->apply();
    QDialog::accept();
}
