#include "gui/ProjectSettingsWidget.h"

#include "Format.h"
#include "FormatDetails.h"
#include "Settings.h"
#include "Timeline/Details/ObjectViewBase.h"
#include "Timeline/Object.h"

#include "ui_ProjectSettingsWidget.h"

#include <QCursor>
#include <QEvent>
#include <QIntValidator>
#include <QLineEdit>
#include <QToolTip>

#include <boost/rational.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numeric>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Rate = boost::rational<long long>;

// Accepts what the integer range check accepts; anything left over is clamped into the range and evened.
class EvenSizeValidator : public QIntValidator
{
public:
    EvenSizeValidator(int bottom, int top, QObject* parent)
        : QIntValidator(bottom, top, parent)
    { }

    void fixup(QString& input) const override
    {
        bool number = false;
        int value = input.toInt(&number, 10);
        if (!number)
            value = 0;
        value = std::min(std::max(value, bottom()), top());
        input = QString::number(value & ~1);
    }

    int fixed(int value) const
    {
        QString text = QString::number(value);
        fixup(text);
        return text.toInt();
    }
};

template <class T> struct Option
{
    QString text;
    T value;
};

QString ratioText(int width, int height)
{
    const int divisor = std::gcd(width, height);
    return QStringLiteral("%1:%2").arg(width / divisor).arg(height / divisor);
}

QString frameRateText(Rate const& rate)
{
    return Format::prettyNumber(boost::rational_cast<double>(rate), 'f', 2);
}

// Index of the first entry holding the value, -1 when none does.
template <class T> int indexOf(std::vector<Option<T>> const& options, T const& value)
{
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (options[i].value == value)
            return int(i);
    }
    return -1;
}

EvenSizeValidator* sizeValidator(QLineEdit* edit)
{
    return static_cast<EvenSizeValidator*>(const_cast<QValidator*>(edit->validator()));
}

} // namespace

struct ProjectSettingsWidget::Lists
{
    std::vector<Option<QPair<int, int>>> resolutions;
    std::vector<Option<Media::Video::ResizeMode>> resizeModes;
    std::vector<Option<Rate>> frameRates;
    std::vector<Option<int>> sampleRates;
    std::vector<Option<Vorlix::Conf::ChannelLayout>> channelLayouts;
    // How many entries each list has of its own; a stored value that none of them holds is shown as one
    // more entry after them, so that it is written back as it was.
    std::size_t frameRateCount = 0;
    std::size_t sampleRateCount = 0;
    std::size_t channelLayoutCount = 0;
};

// The settings of a timeline are fields of the timeline record, which the timeline's own owner keeps:
// they are changed there, and then told to the viewers of the settings alone.
class ProjectSettingsWidget::TimelineWriter : public Timeline::Details::ObjectViewBase
{
public:
    TimelineWriter()
        : PubSub::Agent("ProjectSettingsWidget")
    { }

    void follow(Media::Video const* video, Media::Audio const* audio)
    {
        for (auto const& entry : std::vector(knownObjects().begin(), knownObjects().end()))
            timelineForget(entry.first);
        for (Timeline::Object const* timeline :
            {dynamic_cast<Timeline::Object const*>(video), dynamic_cast<Timeline::Object const*>(audio)}) {
            if (timeline && !timelineIsObserved(timeline))
                timelineObserve(timeline);
        }
    }

    template <class WriteVideo, class WriteAudio>
    void write(Media::Video const* video, Media::Audio const* audio, WriteVideo const& writeVideo,
        WriteAudio const& writeAudio)
    {
        auto const* videoTimeline = dynamic_cast<Timeline::Object const*>(video);
        auto const* audioTimeline = dynamic_cast<Timeline::Object const*>(audio);
        if (audioTimeline && audioTimeline != videoTimeline) {
            auto chain = timelineChange(audioTimeline);
            writeAudio(static_cast<Media::Audio&>(*chain));
        }
        if (videoTimeline) {
            // One change of the timeline when it holds both.
            auto chain = timelineChange(videoTimeline);
            if (audioTimeline == videoTimeline)
                writeAudio(static_cast<Media::Audio&>(*chain));
            writeVideo(static_cast<Media::Video&>(*chain));
        }
    }
};

ProjectSettingsWidget::ProjectSettingsWidget(QWidget* parent)
    : PubSub::Agent("ProjectSettingsWidget")
    , QWidget(parent)
    , m_ui(std::make_unique<Ui_ProjectSettingsWidget>())
    , m_lists(std::make_unique<Lists>())
    , m_timelines(std::make_unique<TimelineWriter>())
{
    m_ui->setupUi(this);
    m_ui->width->setValidator(new EvenSizeValidator(160, 4096, m_ui->width));
    m_ui->height->setValidator(new EvenSizeValidator(128, 2160, m_ui->height));
    m_ui->keepRatioButton->setChecked(Settings::keepVideoAspect());
    updateKeepAspectRatioTooltip();
    fillSettings();

    connect(m_ui->geometry, qOverload<int>(&QComboBox::currentIndexChanged), this,
        &ProjectSettingsWidget::displayResolution);
    connect(m_ui->width, &QLineEdit::editingFinished, this, &ProjectSettingsWidget::widthEdited);
    connect(m_ui->height, &QLineEdit::editingFinished, this, &ProjectSettingsWidget::heightEdited);
    // Typing into either field ends the stored size's exemption from the validators.
    for (QLineEdit* edit : {m_ui->width, m_ui->height})
        connect(edit, &QLineEdit::textEdited, this, [this] { m_keptSize.reset(); });
    connect(m_ui->resizeHelp, &QToolButton::clicked, this, &ProjectSettingsWidget::showResizeTooltip);
    connect(m_ui->keepRatioButton, &QToolButton::clicked, this, &ProjectSettingsWidget::updateKeepAspectRatioTooltip);
}

ProjectSettingsWidget::~ProjectSettingsWidget()
{
    Settings::setKeepVideoAspect(m_ui->keepRatioButton->isChecked());
}

void ProjectSettingsWidget::fillSettings()
{
    Lists& lists = *m_lists;
    for (auto const& [pattern, width, height] : std::initializer_list<std::tuple<const char*, int, int>> {
             {"320x240 (%1)", 320, 240}, {"640x480 (%1)", 640, 480}, {"1280x720 (%1)", 1280, 720},
             {"1280x960 (%1)", 1280, 960}, {"1920x1080 (%1)", 1920, 1080}, {"1920x1440 (%1)", 1920, 1440},
             {"3840x2160 (%1)", 3840, 2160}, {"4096x2160 (%1)", 4096, 2160}})
        lists.resolutions.push_back({QString::fromLatin1(pattern).arg(ratioText(width, height)), {width, height}});
    lists.resolutions.push_back({tr("Custom"), {-1, -1}});
    customIndex = int(lists.resolutions.size()) - 1;

    lists.resizeModes = {{tr("Letterbox"), Media::Video::Letterbox}, {tr("Stretch"), Media::Video::Stretch},
        {tr("Crop"), Media::Video::Crop}};

    for (Rate const& rate : {Rate(8), Rate(10), Rate(12), Rate(15), Rate(20), Rate(24000, 1001), Rate(24), Rate(25),
             Rate(30000, 1001), Rate(30), Rate(50), Rate(60000, 1001), Rate(60), Rate(100), Rate(120)})
        lists.frameRates.push_back({frameRateText(rate), rate});
    lists.frameRateCount = lists.frameRates.size();

    for (int rate : {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000})
        lists.sampleRates.push_back({QString::number(rate), rate});
    lists.sampleRateCount = lists.sampleRates.size();

    lists.channelLayouts = {{tr("Mono"), Vorlix::Conf::ChannelLayoutMono},
        {tr("Stereo"), Vorlix::Conf::ChannelLayoutStereo}, {tr("5.1"), Vorlix::Conf::ChannelLayout5_1}};
    lists.channelLayoutCount = lists.channelLayouts.size();

    for (auto const& option : lists.resolutions)
        m_ui->geometry->addItem(option.text);
    for (auto const& option : lists.resizeModes)
        m_ui->resizeMethod->addItem(option.text);
    for (auto const& option : lists.frameRates)
        m_ui->fps->addItem(option.text);
    for (auto const& option : lists.sampleRates)
        m_ui->sampleRate->addItem(option.text);
    for (auto const& option : lists.channelLayouts)
        m_ui->channels->addItem(option.text);
}

void ProjectSettingsWidget::retranslate()
{
    m_ui->retranslateUi(this);
    Lists& lists = *m_lists;
    lists.resolutions[std::size_t(customIndex)].text = tr("Custom");
    m_ui->geometry->setItemText(customIndex, lists.resolutions[std::size_t(customIndex)].text);
    const char* const modes[] = {QT_TR_NOOP("Letterbox"), QT_TR_NOOP("Stretch"), QT_TR_NOOP("Crop")};
    for (int i = 0; i < 3; ++i) {
        lists.resizeModes[std::size_t(i)].text = tr(modes[i]);
        m_ui->resizeMethod->setItemText(i, lists.resizeModes[std::size_t(i)].text);
    }
    const char* const layouts[] = {QT_TR_NOOP("Mono"), QT_TR_NOOP("Stereo"), QT_TR_NOOP("5.1")};
    for (int i = 0; i < 3; ++i) {
        lists.channelLayouts[std::size_t(i)].text = tr(layouts[i]);
        m_ui->channels->setItemText(i, lists.channelLayouts[std::size_t(i)].text);
    }
    updateKeepAspectRatioTooltip();
}

void ProjectSettingsWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

Media::Video const* ProjectSettingsWidget::observedVideo() const
{
    auto const& known = Media::View<Media::Video>::knownObjects();
    return known.empty() ? nullptr : known.begin()->first;
}

Media::Audio const* ProjectSettingsWidget::observedAudio() const
{
    auto const& known = Media::View<Media::Audio>::knownObjects();
    return known.empty() ? nullptr : known.begin()->first;
}

void ProjectSettingsWidget::setSources(Media::Video const* video, Media::Audio const* audio)
{
    for (auto const& entry :
        std::vector(Media::View<Media::Video>::knownObjects().begin(), Media::View<Media::Video>::knownObjects().end()))
        Media::View<Media::Video>::videoForget(entry.first);
    for (auto const& entry :
        std::vector(Media::View<Media::Audio>::knownObjects().begin(), Media::View<Media::Audio>::knownObjects().end()))
        Media::View<Media::Audio>::audioForget(entry.first);
    if (video)
        Media::View<Media::Video>::videoObserve(video);
    if (audio)
        Media::View<Media::Audio>::audioObserve(audio);
    m_timelines->follow(video, audio);
    displaySettings();
}

void ProjectSettingsWidget::displaySettings()
{
    if (Media::Video const* video = observedVideo()) {
        referenceSize = {video->width, video->height};
        if (!showKeptSize(video->width, video->height))
            selectResolution(video->width, video->height);
        selectResizeMode(video->resizeMode);
        // A zero denominator makes no rate at all; it is shown as the first entry.
        if (video->frameRateD != 0)
            selectFrameRate(Rate(video->frameRateN, video->frameRateD));
        else
            m_ui->fps->setCurrentIndex(0);
    }
    if (Media::Audio const* audio = observedAudio()) {
        selectSampleRate(audio->sampleRate);
        selectChannelLayout(audio->channelLayout);
    }
}

bool ProjectSettingsWidget::showKeptSize(int width, int height)
{
    m_keptSize.reset();
    auto const* widthValidator = sizeValidator(m_ui->width);
    auto const* heightValidator = sizeValidator(m_ui->height);
    // Inside the ranges a size is only evened as usual; outside them it is kept as stored until edited.
    const bool inRange = width >= widthValidator->bottom() && width <= widthValidator->top()
        && height >= heightValidator->bottom() && height <= heightValidator->top();
    if (inRange)
        return false;
    m_ui->geometry->setCurrentIndex(customIndex);
    m_ui->width->setText(QString::number(width));
    m_ui->height->setText(QString::number(height));
    if (!m_ui->keepRatioButton->isChecked())
        referenceSize = {width, height};
    m_keptSize = QPair<int, int>(width, height);
    emit geometryChanged({width, height});
    return true;
}

void ProjectSettingsWidget::setSettings(QPair<int, int> size, Media::Video::ResizeMode mode, Rate frameRate,
    int sampleRate, Vorlix::Conf::ChannelLayout layout)
{
    m_keptSize.reset();
    referenceSize = size;
    selectResolution(size.first, size.second);
    selectResizeMode(mode);
    selectFrameRate(frameRate);
    selectSampleRate(sampleRate);
    selectChannelLayout(layout);
    apply();
}

void ProjectSettingsWidget::selectResolution(int width, int height)
{
    width = sizeValidator(m_ui->width)->fixed(width);
    height = sizeValidator(m_ui->height)->fixed(height);
    const int index = indexOf(m_lists->resolutions, QPair<int, int>(width, height));
    m_ui->geometry->setCurrentIndex(index >= 0 ? index : customIndex);
    m_ui->width->setText(QString::number(width));
    m_ui->height->setText(QString::number(height));
    if (!m_ui->keepRatioButton->isChecked())
        referenceSize = {width, height};
    emit geometryChanged({width, height});
}

void ProjectSettingsWidget::selectResizeMode(Media::Video::ResizeMode mode)
{
    m_ui->resizeMethod->setCurrentIndex(std::max(0, indexOf(m_lists->resizeModes, mode)));
}

void ProjectSettingsWidget::selectFrameRate(Rate frameRate)
{
    Lists& lists = *m_lists;
    int index = indexOf(lists.frameRates, frameRate);
    if (index < 0 || std::size_t(index) >= lists.frameRateCount) {
        lists.frameRates.resize(lists.frameRateCount);
        while (m_ui->fps->count() > int(lists.frameRateCount))
            m_ui->fps->removeItem(m_ui->fps->count() - 1);
        lists.frameRates.push_back({frameRateText(frameRate), frameRate});
        m_ui->fps->addItem(lists.frameRates.back().text);
        index = m_ui->fps->count() - 1;
    }
    m_ui->fps->setCurrentIndex(index);
}

void ProjectSettingsWidget::selectSampleRate(int sampleRate)
{
    Lists& lists = *m_lists;
    int index = indexOf(lists.sampleRates, sampleRate);
    if (index < 0 || std::size_t(index) >= lists.sampleRateCount) {
        lists.sampleRates.resize(lists.sampleRateCount);
        while (m_ui->sampleRate->count() > int(lists.sampleRateCount))
            m_ui->sampleRate->removeItem(m_ui->sampleRate->count() - 1);
        lists.sampleRates.push_back({QString::number(sampleRate), sampleRate});
        m_ui->sampleRate->addItem(lists.sampleRates.back().text);
        index = m_ui->sampleRate->count() - 1;
    }
    m_ui->sampleRate->setCurrentIndex(index);
}

void ProjectSettingsWidget::selectChannelLayout(Vorlix::Conf::ChannelLayout layout)
{
    Lists& lists = *m_lists;
    int index = indexOf(lists.channelLayouts, layout);
    if (index < 0 || std::size_t(index) >= lists.channelLayoutCount) {
        lists.channelLayouts.resize(lists.channelLayoutCount);
        while (m_ui->channels->count() > int(lists.channelLayoutCount))
            m_ui->channels->removeItem(m_ui->channels->count() - 1);
        lists.channelLayouts.push_back({Format::Details::layoutName(layout), layout});
        m_ui->channels->addItem(lists.channelLayouts.back().text);
        index = m_ui->channels->count() - 1;
    }
    m_ui->channels->setCurrentIndex(index);
}

void ProjectSettingsWidget::displayResolution(int index)
{
    if (index < 0 || std::size_t(index) >= m_lists->resolutions.size() || !observedVideo() || index == customIndex)
        return;
    m_keptSize.reset();
    referenceSize = m_lists->resolutions[std::size_t(index)].value;
    selectResolution(referenceSize.first, referenceSize.second);
}

void ProjectSettingsWidget::widthEdited()
{
    sizeEdited(true);
}

void ProjectSettingsWidget::heightEdited()
{
    sizeEdited(false);
}

void ProjectSettingsWidget::sizeEdited(bool widthFirst)
{
    if (m_keptSize) {
        // Leaving a field of the stored size without typing fixes its text up: the size stays as stored.
        m_ui->width->setText(QString::number(m_keptSize->first));
        m_ui->height->setText(QString::number(m_keptSize->second));
        return;
    }
    int width = m_ui->width->text().toInt();
    int height = m_ui->height->text().toInt();
    // Without a reference shape (a stored size of zero) there is no ratio to keep.
    if (m_ui->keepRatioButton->isChecked() && referenceSize.first > 0 && referenceSize.second > 0) {
        if (widthFirst)
            height = int(std::trunc(double(width) * referenceSize.second / referenceSize.first + 0.5));
        else
            width = int(std::trunc(double(height) * referenceSize.first / referenceSize.second + 0.5));
    }
    selectResolution(width & ~1, height & ~1);
}

void ProjectSettingsWidget::showResizeTooltip()
{
    QToolTip::showText(QCursor::pos(),
        tr("Stretch - the original video frame is stretched (or condensed) to the specified frame size.\n"
           "Letter Box - the original video frame is placed within the output frame.\n"
           "Crop - the original video frame is placed within the output frame. Parts of the input frame that go "
           "beyond the output frame size are cut off."),
        m_ui->resizeHelp);
}

void ProjectSettingsWidget::updateKeepAspectRatioTooltip()
{
    m_ui->keepRatioButton->setToolTip(
        m_ui->keepRatioButton->isChecked() ? tr("Set custom values") : tr("Scale proportionally"));
}

void ProjectSettingsWidget::apply()
{
    Media::Video const* const video = observedVideo();
    Media::Audio const* const audio = observedAudio();

    // An edit still in progress counts.
    if (m_ui->width->hasFocus())
        widthEdited();
    else if (m_ui->height->hasFocus())
        heightEdited();

    QPair<int, int> size;
    if (m_keptSize) {
        size = *m_keptSize;
    } else {
        QString width = m_ui->width->text();
        QString height = m_ui->height->text();
        m_ui->width->validator()->fixup(width);
        m_ui->height->validator()->fixup(height);
        size = {width.toInt(), height.toInt()};
    }
    Lists const& lists = *m_lists;
    const auto at = [](auto const& options, int index) {
        return options[std::size_t(std::max(0, std::min(index, int(options.size()) - 1)))].value;
    };
    const Media::Video::ResizeMode mode = at(lists.resizeModes, m_ui->resizeMethod->currentIndex());
    const Rate rate = at(lists.frameRates, m_ui->fps->currentIndex());
    const int sampleRate = at(lists.sampleRates, m_ui->sampleRate->currentIndex());
    const Vorlix::Conf::ChannelLayout layout = at(lists.channelLayouts, m_ui->channels->currentIndex());

    auto const writeVideo = [&](Media::Video& target) {
        target.width = size.first;
        target.height = size.second;
        target.resizeMode = mode;
        target.frameRateN = int(rate.numerator());
        target.frameRateD = int(rate.denominator());
    };
    auto const writeAudio = [&](Media::Audio& target) {
        target.sampleRate = sampleRate;
        target.channelLayout = layout;
    };
    m_timelines->write(video, audio, writeVideo, writeAudio);

    // Sound first, then picture.
    {
        auto chain = Media::View<Media::Audio>::change(audio);
        writeAudio(*chain);
    }
    {
        auto chain = Media::View<Media::Video>::change(video);
        writeVideo(*chain);
    }
}
