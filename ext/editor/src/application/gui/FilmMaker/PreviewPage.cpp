#include "gui/FilmMaker/PreviewPage.h"

#include "ui_PreviewPage.h"

#include "CompositionProvider.h"
#include "Format.h"
#include "Player/CompositionProviderRegistrator.h"
#include "Playback/Object.h"
#include "PubSub/Publisher.h"
#include "Statistics/Notifications.h"
#include "Timeline/Object.h"

#include <libVQtUtil/HoverGroup.h>

#include <QLayout>

#include <algorithm>

namespace FilmMaker {

namespace {

constexpr int SCHEDULE_MS = 500;

class StatisticsHelper : public PubSub::Publisher<Statistics::SliderUsedNotification>
{
public:
    StatisticsHelper()
        : PubSub::Agent("PreviewPage::StatisticsHelper")
    { }
    void send(char const* event) { publish(Statistics::SliderUsedNotification(event)); }
};

} // namespace

PreviewPage::PreviewPage(QWidget* parent)
    : PubSub::Agent("PreviewPage")
    , AbstractPage(parent)
    , ui(std::make_unique<Ui_PreviewPage>())
    , playerHelper(nullptr)
    , applyScheduler(this, &PreviewPage::apply, SCHEDULE_MS)
    , durationStatScheduler(this, &PreviewPage::durationSliderUsed, SCHEDULE_MS)
    , balanceStatScheduler(this, &PreviewPage::audioBalanceSliderUsed, SCHEDULE_MS)
    , compositionProvider(new CompositionProvider(this))
{
    ui->setupUi(this);

    // Ranges and values come before the connections, so building the page writes nothing.
    ui->durationSlider->setRange(0, 100);
    ui->durationSlider->setValue(0);
    ui->durationSlider->setEnabled(false);
    ui->audioBalanceSlider->setEnabled(false);
    connect(ui->durationSlider, &QSlider::valueChanged, this, &PreviewPage::durationValueChanged);
    ui->audioBalanceSlider->setRange(0, 200);
    ui->audioBalanceSlider->setValue(100);
    connect(ui->audioBalanceSlider, &QSlider::valueChanged, this, &PreviewPage::audioBalanceValueChanged);
    connect(ui->autoAdjust, &QCheckBox::toggled, this, &PreviewPage::autoAdjustToggled);

    // Credits are not offered.
    ui->openingCreditsLabel->setVisible(false);
    ui->openingCredits->setVisible(false);
    ui->closingCreditsLabel->setVisible(false);
    ui->closingCredits->setVisible(false);

    auto* hover = new Vorlix::Util::HoverGroup(this);
    hover->addItem(ui->autoAdjust);
    hover->addItem(ui->autoAdjustLabel);

    CompositionProviderRegistrator registration(compositionProvider, false);
}

PreviewPage::~PreviewPage()
{
    if (importTimeline)
        Timeline::Details::ObjectViewBase::forget(importTimeline);
    if (previewTimeline && previewTimeline != importTimeline)
        Timeline::Details::ObjectViewBase::forget(previewTimeline);
    importTimeline = previewTimeline = nullptr;
    if (film)
        Film::Details::ObjectViewBase::forget(film);
    film = nullptr;
    if (playback)
        Playback::Details::ObjectViewBase::forget(playback);
    playback = nullptr;
}

long long PreviewPage::durationForValue(long long total, int value)
{
    return static_cast<long long>(double(total * value) / 100.0 + 0.5);
}

int PreviewPage::valueForDuration(long long total, long long duration)
{
    if (total == 0)
        return 0;
    return static_cast<int>(double(duration) * 100.0 / double(total) + 0.5);
}

void PreviewPage::setFilm(Film::Object const* newFilm)
{
    if (film)
        Film::Details::ObjectViewBase::forget(film);
    film = newFilm;
    if (film)
        Film::Details::ObjectViewBase::observe(film);
}

void PreviewPage::setImportTimeline(Timeline::Object const* timeline)
{
    if (importTimeline && importTimeline != previewTimeline)
        Timeline::Details::ObjectViewBase::forget(importTimeline);
    importTimeline = timeline;
    if (timeline)
        Timeline::Details::ObjectViewBase::observe(timeline);
}

void PreviewPage::setPreviewTimeline(Timeline::Object const* timeline)
{
    if (previewTimeline && previewTimeline != importTimeline)
        Timeline::Details::ObjectViewBase::forget(previewTimeline);
    previewTimeline = timeline;
    if (timeline)
        Timeline::Details::ObjectViewBase::observe(timeline);
}

void PreviewPage::setVideoDevice(Device::Output<Media::Video> const* output)
{
    if (playerHelper.output() && playerHelper.playerWidget())
        playerHelper.release();
    playerHelper.setOutput(output);
    if (QWidget* player = playerHelper.request(Device::EmbeddedPlayerRequest::WholePlayer))
        ui->playerFrame->layout()->addWidget(player);
}

void PreviewPage::setPlayback(Playback::Object const* newPlayback)
{
    if (playback)
        Playback::Details::ObjectViewBase::forget(playback);
    playback = newPlayback;
    if (playback)
        Playback::Details::ObjectViewBase::observe(playback);
}

void PreviewPage::handlePrepareProgress(int percent)
{
    ui->progressBar->setValue(percent);
    ui->previewStack->setCurrentWidget(percent == 100 ? ui->playerPage : ui->progressPage);
}

long long PreviewPage::total() const
{
    return importTimeline ? importTimeline->trackDuration(importTimeline->trackTiming(TrackTypes::MainVideo)) : 0;
}

bool PreviewPage::hasMusic() const
{
    return importTimeline && !importTimeline->trackTiming(TrackTypes::Music).empty();
}

void PreviewPage::durationValueChanged(int value)
{
    if (updating)
        return;
    updateTotalDuration(std::max(Film::Object::MIN_DURATION, durationForValue(total(), value)));
    applyScheduler.schedule();
    durationStatScheduler.schedule();
}

void PreviewPage::audioBalanceValueChanged(int)
{
    if (updating)
        return;
    applyScheduler.schedule();
    balanceStatScheduler.schedule();
}

void PreviewPage::autoAdjustToggled(bool)
{
    if (updating)
        return;
    applyScheduler.schedule();
}

void PreviewPage::apply()
{
    if (!film || !importTimeline || !previewTimeline)
        return;
    // The owner keeps the length within its bounds; the page writes what the slider says.
    appliedDuration = durationForValue(total(), ui->durationSlider->value());
    appliedAudioBalance = ui->audioBalanceSlider->value() - 100;
    auto edit = Film::Details::ObjectViewBase::change(film);
    edit->fitDurationToAudio = ui->autoAdjust->isChecked();
    edit->audioBalance = appliedAudioBalance;
    edit->expectedDuration = appliedDuration;
}

void PreviewPage::filmChanged(Film::Object const* object, Film::Object const* before, Film::Object const* after)
{
    Film::View::filmChanged(object, before, after);
    if (!importTimeline || !previewTimeline)
        return;
    long long const length = total();
    bool const music = hasMusic();

    updating = true;
    ui->autoAdjust->setChecked(after->fitDurationToAudio);
    // The page's own writes leave the slider where the user put it.
    if (after->expectedDuration != appliedDuration)
        ui->durationSlider->setValue(valueForDuration(length, after->expectedDuration));
    if (after->audioBalance != appliedAudioBalance)
        ui->audioBalanceSlider->setValue(after->audioBalance + 100);
    ui->audioBalanceSlider->setEnabled(music);
    if (!music) {
        ui->audioBalanceSlider->setValue(100);
        // Only while the balance is off the middle: every write comes back as a change, and the owner may keep
        // another length than the page wrote, so an unconditional write would repeat for as long as the page lives.
        if (after->audioBalance != 0)
            applyScheduler.schedule();
    }
    updating = false;

    bool const longEnough = length > Film::Object::MIN_DURATION;
    ui->autoAdjust->setEnabled(longEnough && music);
    ui->autoAdjustLabel->setEnabled(longEnough && music);
    bool const durationFree = longEnough && !after->fitDurationToAudio;
    ui->durationSlider->setEnabled(durationFree);
    ui->shorterLabel->setEnabled(durationFree);
    ui->longerLabel->setEnabled(durationFree);
}

void PreviewPage::timelineChanged(
    Timeline::Object const* timeline, Timeline::Object const* before, Timeline::Object const* after)
{
    Timeline::View::timelineChanged(timeline, before, after);
    if (!previewTimeline || timeline != previewTimeline)
        return;
    updateTotalDuration(after->trackDuration(after->trackTiming(TrackTypes::MainVideo)));
    if (shown && after->composition != before->composition)
        compositionProvider->setComposition(after->composition);
}

void PreviewPage::timelineRemoved(Timeline::Object const* timeline)
{
    Timeline::Details::ObjectViewBase::timelineRemoved(timeline);
    if (timeline == previewTimeline)
        previewTimeline = nullptr;
    else if (timeline == importTimeline)
        importTimeline = nullptr;
}

void PreviewPage::updateTotalDuration(long long ms)
{
    ui->durationLabel->setText(ms != 0 ? Format::formatFull(ms, false) : QStringLiteral("--:--:--"));
}

void PreviewPage::durationSliderUsed()
{
    StatisticsHelper().send("WU_DURATION_SLIDER_USED");
}

void PreviewPage::audioBalanceSliderUsed()
{
    StatisticsHelper().send("WU_MIXER_SOUND_SLIDER_USED");
}

void PreviewPage::showEvent(QShowEvent* event)
{
    shown = true;
    if (previewTimeline && previewTimeline->composition)
        compositionProvider->setComposition(previewTimeline->composition);
    AbstractPage::showEvent(event);
}

void PreviewPage::hideEvent(QHideEvent* event)
{
    if (playback && playback->state == Playback::Object::Playing) {
        auto edit = Playback::Details::ObjectViewBase::change(playback);
        edit->state = Playback::Object::Stopped;
    }
    shown = false;
    compositionProvider->deactivate();
    AbstractPage::hideEvent(event);
}

} // namespace FilmMaker
