#include "Player/PlayerControlPanel.h"

#include "CompositionProvider.h"
#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Device/FreestandingPlayerMessages.h"
#include "Player/PlayerControlPanelParts.h"
#include "Playback/FrameSeekRequest.h"
#include "PubSub/Publisher.h"

#include <QLedMatrix.h>
#include <VSliderButton.h>
#include <VTimelineSlider.h>

#include <QCoreApplication>
#include <QEvent>
#include <QVariant>
#include <QHBoxLayout>
#include <QCursor>
#include <QFrame>
#include <QSlider>
#include <QToolTip>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

#include <cmath>
#include <cstdlib>
#include <typeinfo>

// The pin button: asks the shell for a free-standing player and follows its answer.
class PlayerControlPanel::FreestandingController : public PubSub::Publisher<Device::FreestandingPlayerRequest>,
                                                   public PubSub::Subscriber<Device::FreestandingPlayerNotification>
{
public:
    explicit FreestandingController(QAbstractButton* button)
        : PubSub::Agent("PlayerControlPanel::FreestandingController")
        , m_button(button)
    {
        retranslate();
        QObject::connect(button, &QAbstractButton::toggled, button, [this](bool checked) {
            retranslate();
            if (m_output)
                publish(Device::FreestandingPlayerRequest(m_output, checked));
        });
    }
    ~FreestandingController() override
    {
        if (m_output)
            unsubscribe(m_output);
    }

    void setVideoDevice(Device::Output<Media::Video> const* output)
    {
        if (m_output)
            unsubscribe(m_output);
        m_output = output;
        if (output)
            subscribe(output);
    }

    void retranslate()
    {
        m_button->setToolTip(m_button->isChecked() ? QCoreApplication::translate("PlayerControlPanel", "Pin player")
                                                   : QCoreApplication::translate("PlayerControlPanel", "Unpin player"));
        m_button->setAccessibleName(m_button->toolTip());
    }

    void notify(Device::FreestandingPlayerNotification const& notification) override
    {
        const bool blocked = m_button->blockSignals(true);
        m_button->setChecked(notification.freestanding);
        retranslate();
        m_button->blockSignals(blocked);
    }

private:
    QAbstractButton* m_button;
    Device::Output<Media::Video> const* m_output = nullptr;
};

namespace {

QToolButton* toolButton(QWidget* parent, char const* name, bool checkable = false)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    return button;
}

} // namespace

PlayerControlPanel::PlayerControlPanel(QWidget* parent)
    : PubSub::Agent("PlayerControlPanel")
    , QWidget(parent)
    , m_ledFormatter(std::make_unique<LedFormatter>())
    , m_downScaler(std::make_unique<VideoDownScaler>())
{
    setObjectName(QStringLiteral("PlayerControlPanel"));
    PubSub::Subscriber<CompositionProviderRegisterRequest>::subscribeAll(
        typeid(CompositionProvider).name());

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* progressFrame = new QFrame(this);
    progressFrame->setObjectName(QStringLiteral("progressFrame"));
    auto* progressLayout = new QHBoxLayout(progressFrame);
    progressLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    progressLayout->setContentsMargins(0, 5, 0, 3);
    m_progressSlider = new VTimelineSlider(progressFrame);
    m_progressSlider->setObjectName(QStringLiteral("progressSlider"));
    m_progressSlider->setOrientation(Qt::Horizontal);
    m_progressSlider->setProperty("condition", QStringLiteral("positioning"));
    progressLayout->addWidget(m_progressSlider);
    layout->addWidget(progressFrame);

    auto* controlFrame = new QFrame(this);
    controlFrame->setObjectName(QStringLiteral("controlFrame"));
    auto* controls = new QHBoxLayout(controlFrame);
    controls->setObjectName(QStringLiteral("horizontalLayout"));
    controls->setSpacing(0);
    controls->setContentsMargins(0, 0, 0, 0);
    m_timer = new QLedMatrix(controlFrame);
    m_timer->setObjectName(QStringLiteral("timer"));
    m_timer->setFixedSize(160, 30);
    m_timer->setBackgroundColor(QColor(0, 0, 0, 0));
    m_timer->setDarkLedColor(QColor(34, 34, 34, 100));
    m_timer->setRowCount(LedFormatter::Rows);
    m_timer->setColumnCount(LedFormatter::Columns);
    controls->addWidget(m_timer);
    controls->addStretch(1);
    m_spaceEater1 = new QWidget(controlFrame);
    m_spaceEater1->setObjectName(QStringLiteral("spaceEater1"));
    m_spaceEater1->setMinimumSize(15, 22);
    controls->addWidget(m_spaceEater1);
    auto* transport = new QHBoxLayout;
    transport->setObjectName(QStringLiteral("horizontalLayout_3"));
    transport->setSpacing(2);
    m_prevButton = toolButton(controlFrame, "prevButton");
    m_playButton = toolButton(controlFrame, "playButton");
    m_nextButton = toolButton(controlFrame, "nextButton");
    transport->addWidget(m_prevButton);
    transport->addWidget(m_playButton);
    transport->addWidget(m_nextButton);
    controls->addLayout(transport);
    auto* spaceEater2 = new QWidget(controlFrame);
    spaceEater2->setObjectName(QStringLiteral("spaceEater2"));
    spaceEater2->setFixedSize(55, 30);
    controls->addWidget(spaceEater2);
    controls->addStretch(1);
    auto* right = new QHBoxLayout;
    right->setObjectName(QStringLiteral("horizontalLayout_4"));
    right->setSpacing(2);
    m_pinButton = toolButton(controlFrame, "pinUnpinButton", true);
    m_fullScreenButton = toolButton(controlFrame, "fullScreenButton", true);
    m_volumeButton = new VSliderButton(controlFrame);
    m_volumeButton->setObjectName(QStringLiteral("volumeButton"));
    m_volumeButton->setProperty("condition", QStringLiteral("composition"));
    m_volumeButton->setMinimumSize(22, 22);
    right->addWidget(m_pinButton);
    right->addWidget(m_fullScreenButton);
    right->addWidget(m_volumeButton);
    controls->addLayout(right);
    layout->addWidget(controlFrame);
    retranslate();

    connect(m_prevButton, &QAbstractButton::clicked, this, &PlayerControlPanel::prevFrame);
    connect(m_nextButton, &QAbstractButton::clicked, this, &PlayerControlPanel::nextFrame);
    connect(m_playButton, &QAbstractButton::clicked, this, &PlayerControlPanel::togglePlaying);
    connect(m_volumeButton, &VSliderButton::valueChanged, this, &PlayerControlPanel::setVolume);
    connect(m_volumeButton, &VSliderButton::valueChanged, this, &PlayerControlPanel::showVolumeTooltip);
    connect(m_progressSlider, &VTimelineSlider::timeChanged, this, &PlayerControlPanel::seekTo);
    connect(m_fullScreenButton, &QAbstractButton::clicked, this, &PlayerControlPanel::toggleFullScreen);
    setAction("play");

    // The player controller takes the record and makes the player for it.
    Playback::Details::ObjectViewBase::doAdd(&m_record, false);
    m_freestanding = std::make_unique<FreestandingController>(m_pinButton);
    Device::View<AudioOutput>::doAdd(&m_audioOutput, true);
    {
        auto chain = Device::View<AudioOutput>::change(&m_audioOutput);
        chain->volume = 1.0;
        chain->playback = &m_record;
    }
    m_volumeButton->setValue(m_volumeButton->slider()->maximum());
    auto* space = new QShortcut(QKeySequence(Qt::Key_Space), this);
    space->setContext(Qt::ApplicationShortcut);
    connect(space, &QShortcut::activated, m_playButton, [this] { m_playButton->animateClick(); });
    m_bounder = std::make_unique<PlaybackBounder>(&m_record, m_progressSlider);
    repaintTimer();
}

PlayerControlPanel::~PlayerControlPanel()
{
    for (CompositionProvider* provider : m_providers)
        disconnect(provider, nullptr, this, nullptr);
    setComposition(nullptr);
    Device::View<AudioOutput>::doRemove(&m_audioOutput);
    Playback::Details::ObjectViewBase::doRemove(&m_record);
    m_freestanding.reset();
    m_bounder.reset();
    m_downScaler.reset();
    m_ledFormatter.reset();
    if (m_videoOutput)
        Device::View<VideoOutput>::forget(m_videoOutput);
}

void PlayerControlPanel::retranslate()
{
    // The control-availability service reads the translated conditions of the buttons.
    m_prevButton->setProperty("condition", tr("canBackward"));
    m_playButton->setProperty("condition", tr("composition"));
    m_nextButton->setProperty("condition", tr("canForward"));
    m_pinButton->setProperty("condition", tr("freestandingPlayer"));
    m_fullScreenButton->setProperty("condition", tr("fullscreen"));
    m_prevButton->setToolTip(tr("Go to previous"));
    m_playButton->setToolTip(tr("Play/Pause"));
    m_nextButton->setToolTip(tr("Go to next"));
    m_fullScreenButton->setToolTip(tr("Toggle fullscreen mode"));
    m_volumeButton->setToolTip(tr("Preview volume"));
    m_spaceEater1->setToolTip(tr("Preview volume"));
    // The buttons show icons only: a screen reader reads what their tool tips say.
    for (QWidget* control :
        {static_cast<QWidget*>(m_prevButton), static_cast<QWidget*>(m_playButton), static_cast<QWidget*>(m_nextButton),
            static_cast<QWidget*>(m_fullScreenButton), static_cast<QWidget*>(m_volumeButton)})
        control->setAccessibleName(control->toolTip());
    m_progressSlider->setAccessibleName(tr("Playback position"));
    if (VSliderThumb* thumb = m_progressSlider->defaultThumb())
        thumb->setAccessibleName(m_progressSlider->accessibleName());
    if (m_freestanding)
        m_freestanding->retranslate();
}

void PlayerControlPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void PlayerControlPanel::setComposition(Composition::Object const* composition)
{
    if (composition && composition == m_composition)
        return;
    // Forgetting runs the removal hooks, which must not take this for the composition going away.
    Composition::Object const* const previous = std::exchange(m_composition, nullptr);
    if (m_range)
        Composition::RangeView::forget(m_range);
    if (previous)
        Composition::CompositionView::forget(previous);
    m_composition = composition;
    m_range = composition ? composition->range : nullptr;
    if (m_range)
        Composition::RangeView::observe(m_range);
    if (composition)
        Composition::CompositionView::observe(composition);
    m_downScaler->setComposition(composition);
    {
        const bool updating = m_updating;
        m_updating = true;
        if (m_range)
            m_progressSlider->setTimeRange(m_range->from, m_range->to);
        else
            m_progressSlider->setTimeRange(0, 0);
        m_updating = updating;
    }
    if (Playback::Details::ObjectViewBase::knows(&m_record)) {
        auto chain = Playback::Details::ObjectViewBase::change(&m_record);
        chain->video = composition ? m_downScaler->video() : nullptr;
        chain->audio = composition ? composition->audio : nullptr;
        chain->position = composition ? composition->marker : nullptr;
        chain->state = Playback::Object::Stopped;
    }
    repaintTimer();
    emit newCompositionSet(composition);
}

void PlayerControlPanel::compositionRemoved(Composition::Object const* composition)
{
    if (!composition || composition != m_composition)
        return;
    // The view lets go of the composition itself.
    m_composition = nullptr;
    CompositionProvider* fallback = nullptr;
    if (m_defaultProvider && m_defaultProvider->composition() && m_defaultProvider->composition() != composition)
        fallback = m_defaultProvider;
    for (CompositionProvider* listed : m_providers)
        listed->inUse = listed == fallback;
    setComposition(fallback ? fallback->composition() : nullptr);
}

void PlayerControlPanel::setVideoDevice(VideoOutput const* output)
{
    if (m_videoOutput)
        Device::View<VideoOutput>::forget(m_videoOutput);
    m_videoOutput = output;
    if (output)
        Device::View<VideoOutput>::observe(output);
    m_freestanding->setVideoDevice(output);
}

qint64 PlayerControlPanel::currentPosition() const
{
    return m_composition && m_composition->marker ? m_composition->marker->position : 0;
}

Composition::Marker const* PlayerControlPanel::positionMarker() const
{
    if (m_composition && m_composition->marker)
        return m_composition->marker;
    return m_record.position;
}

void PlayerControlPanel::changeState(Playback::Object::State state)
{
    auto chain = Playback::Details::ObjectViewBase::change(&m_record);
    chain->state = state;
}

void PlayerControlPanel::moveMarker(long long position, bool user)
{
    Composition::Marker const* marker = positionMarker();
    if (!marker)
        return;
    auto chain = Composition::MarkerView::change(marker);
    chain->position = position;
    chain->user = user;
}

void PlayerControlPanel::togglePlaying()
{
    changeState(m_record.state == Playback::Object::Playing ? Playback::Object::Stopped : Playback::Object::Playing);
}

void PlayerControlPanel::start(bool fromBeginning)
{
    Composition::Marker const* marker = positionMarker();
    // Without a marker there is no beginning to go back to.
    if (fromBeginning && !marker)
        return;
    if (fromBeginning && marker->position != 0)
        moveMarker(0, false);
    if (m_record.state != Playback::Object::Playing)
        changeState(Playback::Object::Playing);
}

void PlayerControlPanel::start()
{
    start(false);
}

void PlayerControlPanel::stop()
{
    if (m_record.state == Playback::Object::Playing)
        changeState(Playback::Object::Stopped);
}

void PlayerControlPanel::seekTo(qlonglong position)
{
    if (m_updating)
        return;
    moveMarker(position, true);
}

void PlayerControlPanel::stepForward()
{
    Composition::Marker const* marker = positionMarker();
    if (!marker)
        return;
    changeState(Playback::Object::Stopped);
    moveMarker(marker->position + 500, true);
}

void PlayerControlPanel::stepBackward()
{
    Composition::Marker const* marker = positionMarker();
    if (!marker)
        return;
    changeState(Playback::Object::Stopped);
    moveMarker(marker->position - 500, true);
}

void PlayerControlPanel::nextFrame()
{
    changeState(Playback::Object::Stopped);
    Playback::View::publish(Playback::FrameSeekRequest(&m_record, 1));
}

void PlayerControlPanel::prevFrame()
{
    changeState(Playback::Object::Stopped);
    Playback::View::publish(Playback::FrameSeekRequest(&m_record, -1));
}

void PlayerControlPanel::changeFullScreen(bool on)
{
    if (!m_videoOutput)
        return;
    auto chain = Device::View<VideoOutput>::change(m_videoOutput);
    chain->fullScreen = on;
}

void PlayerControlPanel::toggleFullScreen()
{
    if (m_videoOutput)
        changeFullScreen(!m_videoOutput->fullScreen);
}

void PlayerControlPanel::enterFullScreen()
{
    if (m_videoOutput && !m_videoOutput->fullScreen)
        changeFullScreen(true);
}

void PlayerControlPanel::exitFullScreen()
{
    if (m_videoOutput && m_videoOutput->fullScreen)
        changeFullScreen(false);
}

void PlayerControlPanel::setVolume(int value)
{
    if (m_updating)
        return;
    const double volume = double(value) / m_volumeButton->slider()->maximum();
    if (std::abs(volume - m_audioOutput.volume) <= 2.220446049250313e-16)
        return;
    auto chain = Device::View<AudioOutput>::change(&m_audioOutput);
    chain->volume = volume;
}

void PlayerControlPanel::setAction(char const* action)
{
    m_playButton->setProperty("action", QString::fromLatin1(action));
    m_playButton->style()->unpolish(m_playButton);
    m_playButton->style()->polish(m_playButton);
}

void PlayerControlPanel::playbackStarted()
{
    setAction("stop");
    emit playingStateChanged(true);
}

void PlayerControlPanel::playbackStopped()
{
    setAction("play");
    emit playingStateChanged(false);
    repaintTimer();
    Composition::Marker const* marker = shownMarker();
    if (!m_composition || !marker || !m_videoOutput || !m_videoOutput->fullScreen || !m_composition->range)
        return;
    long long end = m_composition->range->to;
    if (m_record.boundRange && m_record.boundRange->to < end)
        end = m_record.boundRange->to;
    // Playback that runs to its end leaves full screen.
    if (marker->position == end)
        changeFullScreen(false);
}

void PlayerControlPanel::positionChanged()
{
    if (Composition::Marker const* marker = shownMarker()) {
        const bool updating = m_updating;
        m_updating = true;
        m_progressSlider->setTime(marker->position);
        m_updating = updating;
        emit positionChanged(qlonglong(marker->position));
    }
    repaintTimer();
}

void PlayerControlPanel::volumeChanged()
{
    const bool updating = m_updating;
    m_updating = true;
    m_volumeButton->setValue(int(m_volumeButton->slider()->maximum() * m_audioOutput.volume));
    m_updating = updating;
}

void PlayerControlPanel::fullScreenChanged()
{
    if (m_videoOutput)
        m_fullScreenButton->setChecked(m_videoOutput->fullScreen);
}

void PlayerControlPanel::rangeChanged(
    Composition::Range const* range, Composition::Range const*, Composition::Range const* after)
{
    if (range != m_range || !after)
        return;
    const bool updating = m_updating;
    m_updating = true;
    m_progressSlider->setTimeRange(after->from, after->to);
    m_updating = updating;
    repaintTimer();
}

Composition::Marker const* PlayerControlPanel::shownMarker() const
{
    // The playback record takes a new composition's marker through its owner, which may come later than the
    // switch here: meanwhile the record may still name the marker of a composition that is gone.
    if (!m_composition || m_record.position != m_composition->marker)
        return nullptr;
    return m_record.position;
}

void PlayerControlPanel::repaintTimer()
{
    Composition::Marker const* marker = shownMarker();
    long long position = marker ? marker->position : 0;
    // While playing, the display is redrawn at most once per 50 ms of media time.
    if (m_record.state == Playback::Object::Playing && std::llabs(position - m_lastDrawn) < 50)
        return;
    m_lastDrawn = position;
    if (m_record.boundRange)
        position -= m_record.boundRange->from;
    LedFormatter::Matrix const cells = m_ledFormatter->format(position);
    unsigned const idle = m_timerIdleColor.rgba();
    unsigned const active = m_timerActiveColor.rgba();
    QVector<QVector<unsigned int>> colours(cells.size());
    for (int column = 0; column < cells.size(); ++column) {
        colours[column].resize(cells[column].size());
        for (int row = 0; row < cells[column].size(); ++row) {
            int const cell = cells[column][row];
            colours[column][row] = cell < 0 ? idle : cell > 0 ? active : 0u;
        }
    }
    m_timer->setColorMap(colours);
}

void PlayerControlPanel::showEvent(QShowEvent* event)
{
    repaintTimer();
    QWidget::showEvent(event);
}

void PlayerControlPanel::showVolumeTooltip(int value)
{
    QSlider* slider = m_volumeButton->slider();
    slider->setToolTip(tr("%1%").arg(value));
    // Only the user's own change shows it: a change from the model would pop it up wherever the mouse is.
    if (isVisible() && !m_updating)
        QToolTip::showText(QCursor::pos(), slider->toolTip(), slider);
}

void PlayerControlPanel::notify(CompositionProviderRegisterRequest const& request)
{
    auto* provider = static_cast<CompositionProvider*>(request.object);
    if (!provider)
        return;
    if (request.isDefault)
        m_defaultProvider = provider;
    m_providers.append(provider);
    connect(provider, &CompositionProvider::startRequested, this, [this] { start(false); });
    connect(provider, &CompositionProvider::restartRequested, this, [this] { start(true); });
    connect(provider, &CompositionProvider::activated, this, &PlayerControlPanel::useProvider);
    connect(provider, &CompositionProvider::deactivated, this, &PlayerControlPanel::useDefaultProvider);
    connect(provider, &CompositionProvider::died, this, [this, provider] {
        m_providers.removeAll(provider);
        if (m_defaultProvider == provider)
            m_defaultProvider = nullptr;
    });
}

void PlayerControlPanel::useProvider()
{
    for (CompositionProvider* listed : m_providers) {
        if (listed->inUse && listed->exclusive)
            return;
    }
    auto* provider = qobject_cast<CompositionProvider*>(sender());
    if (!provider)
        return;
    for (CompositionProvider* listed : m_providers) {
        if (listed != provider)
            listed->inUse = false;
    }
    setComposition(provider->composition());
    provider->inUse = true;
}

void PlayerControlPanel::useDefaultProvider()
{
    for (CompositionProvider* listed : m_providers) {
        if (listed != m_defaultProvider)
            listed->inUse = false;
    }
    if (!m_defaultProvider) {
        setComposition(nullptr);
        return;
    }
    setComposition(m_defaultProvider->composition());
    m_defaultProvider->inUse = true;
}
