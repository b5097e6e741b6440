#include "Tools/SlowMotionControlEditor.h"

#include "ui_SlowMotionControlPanel.h"

#include "Editor/Object.h"
#include "SceneTools/NativeAudioFiltrator.h"
#include "Timeline/Clip.h"
#include "Timeline/ClipTiming.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"

#include <algorithm>
#include <cmath>

namespace {

// The clip's speed, or 0 when either length is not positive: such a clip has no speed to show or change.
double speedOf(Timeline::Clip const& clip, Timeline::ClipTiming const& timing)
{
    if (clip.sourceDuration <= 0 || timing.sourceDuration <= 0)
        return 0;
    return double(clip.sourceDuration) / double(timing.sourceDuration);
}

bool sameSpeed(double a, double b)
{
    return std::fabs(a - b) * 1e12 <= std::min(std::fabs(a), std::fabs(b));
}

long long scaled(long long value, double divisor)
{
    return static_cast<long long>(double(value) / divisor + 0.5);
}

// Gives the timing the speed `to` instead of `from` (both positive).
void rescale(Timeline::ClipTiming& timing, double from, double to)
{
    double const divisor = to / from;
    timing.sourceDuration = scaled(timing.sourceDuration, divisor);
    timing.sourcePosition = scaled(timing.sourcePosition, divisor);
    timing.duration = scaled(timing.duration, divisor);
}

} // namespace

SlowMotionControlEditor::SlowMotionControlEditor(QWidget* parent)
    : AbstractTimelineTool(parent, NativeAudioFiltrator(), OnActivity)
    , ui(std::make_unique<Ui_SlowMotionControlPanel>())
{
    ui->setupUi(this);
    connect(ui->slowMotionSlider, &QSlider::valueChanged, this,
        [this](int value) { ui->slowMotionSlider->setToolTip(QStringLiteral("%1%").arg(value)); });
    reset();
    // After the reset, so that building the panel schedules nothing.
    connect(ui->slowMotionSlider, &QSlider::valueChanged, this, &SlowMotionControlEditor::scheduleApply);
}

SlowMotionControlEditor::~SlowMotionControlEditor() = default;

void SlowMotionControlEditor::retranslate()
{
    ui->retranslateUi(this);
}

Timeline::Clip const* SlowMotionControlEditor::currentClip() const
{
    Editor::Object const* object = editor();
    if (object->clips.empty() || !object->timeline)
        return nullptr;
    Timeline::Clip const* clip = *object->clips.begin();
    return object->timeline->clips.count(clip) ? clip : nullptr;
}

bool SlowMotionControlEditor::isApplied() const
{
    Timeline::Clip const* clip = currentClip();
    return clip && clip->sourceDuration != editor()->timeline->clips.at(clip).sourceDuration;
}

bool SlowMotionControlEditor::canAccept(ClipSet const& clips) const
{
    Timeline::Object const* timeline = editor()->timeline;
    if (!timeline || clips.size() != 1)
        return false;
    Timeline::Clip const* clip = *clips.begin();
    return timeline->clips.count(clip) && !clip->unlimitedDuration && clip->type == Timeline::Clip::VideoClip;
}

bool SlowMotionControlEditor::hasSignificantChanges(Timeline::Clip const* clip) const
{
    Timeline::Object const* timeline = editor()->timeline;
    if (!clip || clip->type != Timeline::Clip::VideoClip || !timeline)
        return false;
    auto const timing = timeline->clips.find(clip);
    if (timing == timeline->clips.end())
        return false;
    double const speed = speedOf(*clip, timing->second);
    if (speed <= 0)
        return false;
    return static_cast<int>(speed * 100 + 0.5) != m_appliedValue;
}

void SlowMotionControlEditor::load()
{
    Timeline::Clip const* clip = currentClip();
    if (!hasSignificantChanges(clip))
        return;
    int const value = static_cast<int>(speedOf(*clip, editor()->timeline->clips.at(clip)) * 100 + 0.5);
    // The slider clamps faster clips to 100 and slower ones to 10; the value as computed is kept.
    ui->slowMotionSlider->setValue(value);
    m_appliedValue = value;
}

void SlowMotionControlEditor::apply()
{
    Timeline::Clip const* clip = currentClip();
    if (!clip || clip->unlimitedDuration)
        return;
    double const target = ui->slowMotionSlider->value() / 100.0;
    double const speed = speedOf(*clip, editor()->timeline->clips.at(clip));
    if (speed <= 0 || sameSpeed(target, speed))
        return;
    setSpeed(target);
    m_appliedValue = ui->slowMotionSlider->value();
}

void SlowMotionControlEditor::clear()
{
    setSpeed(1.0);
}

void SlowMotionControlEditor::reset()
{
    ui->slowMotionSlider->setValue(100);
    m_appliedValue = 100;
}

void SlowMotionControlEditor::setSpeed(double factor)
{
    Timeline::Clip const* clip = currentClip();
    Timeline::View* view = agent();
    if (!clip || !view)
        return;
    double const speed = speedOf(*clip, editor()->timeline->clips.at(clip));
    if (speed <= 0 || sameSpeed(factor, speed))
        return;
    auto chain = view->timelineChange(editor()->timeline);
    auto timing = chain->clips.find(clip);
    if (timing == chain->clips.end())
        return;
    rescale(timing->second, speed, factor);
}
