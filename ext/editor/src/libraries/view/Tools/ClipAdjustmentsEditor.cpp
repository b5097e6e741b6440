#include "Tools/ClipAdjustmentsEditor.h"

#include "ui_ClipAdjustmentsEditor.h"

#include "Effect/Object.h"
#include "PubSub/Publisher.h"
#include "Timeline/Clip.h"
#include "Timeline/ClipStabilizeRequest.h"
#include "Timeline/Details/ObjectViewBase.h"
#include "Timeline/Object.h"
#include "Tools/TakenEffects.h"
#include "Translation/Translator.h"
#include "Types/String.h"

#include <libVQtUtil/WidgetTweaks.h>

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <vector>

namespace {

enum Kind : int { EffectKind = 0, SpeedKind = 1, StabilizationKind = 2, NormalizationKind = 3, ReversedKind = 4 };

// The layouts of two-track clips are not adjustments the user took.
constexpr uint32_t kLayoutEffect = 32769;

QString translated(char const* text)
{
    return QCoreApplication::translate("ClipAdjustmentsEditor", text);
}

Timeline::ClipTiming const* timingOf(Timeline::Clip const* clip)
{
    if (!clip || !clip->timeline)
        return nullptr;
    auto const found = clip->timeline->clips.find(clip);
    return found == clip->timeline->clips.end() ? nullptr : &found->second;
}

// The media length over the played length. A clip of any length, or one whose lengths are not both positive,
// has none.
std::optional<double> speedOf(Timeline::Clip const& clip, Timeline::ClipTiming const& timing)
{
    if (clip.unlimitedDuration || clip.sourceDuration <= 0 || timing.sourceDuration <= 0)
        return std::nullopt;
    return double(clip.sourceDuration) / double(timing.sourceDuration);
}

std::optional<double> speedOf(Timeline::Clip const* clip)
{
    Timeline::ClipTiming const* timing = timingOf(clip);
    return timing ? speedOf(*clip, *timing) : std::nullopt;
}

bool isOne(double speed)
{
    return std::abs(speed - 1) * 1e12 <= std::min(std::abs(speed), 1.0);
}

// The sound of a video clip changes its speed and direction with its video clip; one without a link has only
// itself to change.
Timeline::Clip const* speedOwner(Timeline::Clip const* clip)
{
    Timeline::ClipTiming const* timing = timingOf(clip);
    if (!timing || timing->track != TrackTypes::VideoAudio)
        return clip;
    auto const link = clip->timeline->links.find(clip);
    if (link == clip->timeline->links.end() || !link->second.master)
        return clip;
    return link->second.master;
}

// Opens one change of a timeline for a popup that observes only its clip.
class TimelineChanger : public Timeline::Details::ObjectViewBase
{
public:
    explicit TimelineChanger(Timeline::Object const* timeline)
        : PubSub::Agent("ClipAdjustmentsEditor")
    {
        timelineObserve(timeline);
    }
};

class StabilizationCanceller : public PubSub::Publisher<Timeline::ClipStabilizeRequest>
{
public:
    StabilizationCanceller()
        : PubSub::Agent("ClipAdjustmentsEditor")
    { }
};

// One committed change of the timeline of the clip's speed owner, on that clip's timing.
void changeTiming(
    Timeline::Clip const* clip, std::function<void(Timeline::Clip const&, Timeline::ClipTiming&)> const& edit)
{
    Timeline::Clip const* owner = speedOwner(clip);
    if (!owner || !timingOf(owner))
        return;
    TimelineChanger changer(owner->timeline);
    auto chain = changer.timelineChange(owner->timeline);
    auto const found = chain->clips.find(owner);
    if (found != chain->clips.end())
        edit(*owner, found->second);
}

void rescaleToNormalSpeed(Timeline::Clip const& clip, Timeline::ClipTiming& timing)
{
    std::optional<double> const speed = speedOf(clip, timing);
    if (!speed)
        return;
    // From factor s to 1 every length is divided by 1 / s.
    double const divisor = 1.0 / *speed;
    auto const rescaled = [divisor](long long value) { return static_cast<long long>(double(value) / divisor + 0.5); };
    timing.sourceDuration = rescaled(timing.sourceDuration);
    timing.sourcePosition = rescaled(timing.sourcePosition);
    timing.duration = rescaled(timing.duration);
}

void playForwards(Timeline::Clip const&, Timeline::ClipTiming& timing)
{
    timing.sourcePosition = timing.sourceDuration - timing.duration - timing.sourcePosition;
    timing.reversed = !timing.reversed;
}

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

} // namespace

QList<ClipAdjustmentsEditor::AdjustmentData> ClipAdjustmentsEditor::adjustmentList(
    Timeline::Clip const* clip, bool withRemovers)
{
    QList<AdjustmentData> list;
    if (!clip)
        return list;
    auto const add
        = [&](int type, QString const& text, std::function<void(Timeline::Clip const*, Timeline::Clip*)> remover) {
              list.append({type, text, withRemovers ? std::move(remover) : nullptr});
          };
    for (Effect::Object const* effect : clip->effects) {
        if (!effect || effect->uniqueId == kLayoutEffect)
            continue;
        uint32_t const id = effect->id;
        add(EffectKind, Translator::translate(effect->tag), [id](Timeline::Clip const*, Timeline::Clip* edited) {
            std::set<Effect::Object const*> same;
            for (Effect::Object const* other : edited->effects) {
                if (other && other->id == id)
                    same.insert(other);
            }
            for (Effect::Object const* other : same)
                edited->removeEffect(other);
        });
    }
    std::optional<double> const speed = speedOf(clip);
    if (speed && !isOne(*speed)) {
        add(SpeedKind, translated("Speed: %1").arg(twoDecimals(*speed)),
            [](Timeline::Clip const* current, Timeline::Clip*) { changeTiming(current, rescaleToNormalSpeed); });
    }
    if (clip->stabilization && clip->type == Timeline::Clip::VideoClip) {
        add(StabilizationKind, translated("Stabilization"), [](Timeline::Clip const* current, Timeline::Clip*) {
            StabilizationCanceller().publish(Timeline::ClipStabilizeRequest(current, false));
        });
    }
    if (clip->volumeNormalize) {
        add(NormalizationKind, translated("Normalization"),
            [](Timeline::Clip const*, Timeline::Clip* edited) { edited->volumeNormalize = false; });
    }
    Timeline::ClipTiming const* timing = timingOf(clip);
    if (timing && timing->reversed) {
        add(ReversedKind, translated("Reversed"),
            [](Timeline::Clip const* current, Timeline::Clip*) { changeTiming(current, playForwards); });
    }
    return list;
}

QStringList ClipAdjustmentsEditor::adjustments(Timeline::Clip const* clip)
{
    QStringList texts;
    for (AdjustmentData const& entry : adjustmentList(clip, false))
        texts << entry.text;
    return texts;
}

ClipAdjustmentsEditor* ClipAdjustmentsEditor::showAdjustments(Timeline::Clip const* clip, QPoint position)
{
    auto* popup = new ClipAdjustmentsEditor(clip);
    popup->show();
    popup->move(position);
    return popup;
}

ClipAdjustmentsEditor::ClipAdjustmentsEditor(Timeline::Clip const* clip)
    : PubSub::Agent("ClipAdjustmentsEditor")
    , QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint)
    , m_ui(std::make_unique<Ui_ClipAdjustmentsEditor>())
    , m_clip(clip)
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_ui->setupUi(this);
    Vorlix::Util::RemoveMacFocusBorder(m_ui->effectList);
    if (clip)
        clipObserve(clip);
    fillList();
    if (m_ui->effectList->count() > 0)
        m_ui->effectList->setCurrentRow(0);
    QTimer::singleShot(0, this, [this] { m_ui->effectList->setFocus(Qt::OtherFocusReason); });
}

ClipAdjustmentsEditor::~ClipAdjustmentsEditor() = default;

QListWidget* ClipAdjustmentsEditor::list() const
{
    return m_ui->effectList;
}

void ClipAdjustmentsEditor::fillList()
{
    m_ui->effectList->clear();
    m_adjustments = adjustmentList(m_clip, true);

    QLabel* const labels[] = {m_ui->labelEffect, m_ui->labelSpeed, m_ui->labelStabilization, m_ui->labelNormalization};
    for (QLabel* label : labels)
        label->setEnabled(false);
    int effects = 0;
    bool stabilized = false;
    bool normalized = false;
    for (int i = 0; i < m_adjustments.size(); ++i) {
        AdjustmentData const& entry = m_adjustments[i];
        auto* item = new QListWidgetItem(entry.text, m_ui->effectList);
        item->setData(Qt::UserRole, QVariant::fromValue(uint(i)));
        if (entry.type >= EffectKind && entry.type <= NormalizationKind)
            labels[entry.type]->setEnabled(true);
        effects += entry.type == EffectKind ? 1 : 0;
        stabilized = stabilized || entry.type == StabilizationKind;
        normalized = normalized || entry.type == NormalizationKind;
    }

    bool const video = m_clip && m_clip->type == Timeline::Clip::VideoClip;
    bool const limited = m_clip && !m_clip->unlimitedDuration;
    m_ui->labelNormalization->setVisible(m_clip && m_clip->type == Timeline::Clip::AudioClip);
    m_ui->labelStabilization->setVisible(video && limited && m_clip->file);
    m_ui->labelSpeed->setVisible(limited);
    m_ui->labelEffect->setVisible(true);

    auto const onOff = [](bool on) { return on ? translated("On") : translated("Off"); };
    m_ui->labelEffect->setToolTip(translated("Effects applied: %1").arg(effects));
    m_ui->labelSpeed->setToolTip(translated("Speed: %1").arg(twoDecimals(speedOf(m_clip).value_or(1.0))));
    m_ui->labelStabilization->setToolTip(translated("Stabilization: %1").arg(onOff(stabilized)));
    m_ui->labelNormalization->setToolTip(translated("Normalization: %1").arg(onOff(normalized)));

    m_ui->removeButton->setEnabled(false);
}

void ClipAdjustmentsEditor::onSelectionChanged()
{
    m_ui->removeButton->setEnabled(!m_ui->effectList->selectedItems().isEmpty());
}

void ClipAdjustmentsEditor::removeSelected()
{
    std::set<uint> indices;
    for (QListWidgetItem* item : m_ui->effectList->selectedItems())
        indices.insert(item->data(Qt::UserRole).toUInt());
    if (!m_clip || indices.empty())
        return;
    std::vector<Effect::Object const*> taken;
    {
        auto chain = Timeline::Details::ClipViewBase::change(m_clip);
        std::vector<Effect::Object const*> const before(chain->effects.begin(), chain->effects.end());
        for (uint index : indices) {
            if (index < uint(m_adjustments.size()) && m_adjustments[int(index)].remover)
                m_adjustments[int(index)].remover(m_clip, chain.edited());
        }
        for (Effect::Object const* effect : before) {
            if (std::find(chain->effects.begin(), chain->effects.end(), effect) == chain->effects.end())
                taken.push_back(effect);
        }
    }
    deleteTakenEffects(m_clip, taken);
    // The clip may have gone with the change, and this popup with it.
    if (!m_clip)
        return;
    fillList();
    if (m_adjustments.isEmpty())
        close();
}

void ClipAdjustmentsEditor::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        removeSelected();
        event->accept();
        return;
    }
    event->ignore();
    QWidget::keyPressEvent(event);
}

void ClipAdjustmentsEditor::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        fillList();
    }
    QWidget::changeEvent(event);
}

void ClipAdjustmentsEditor::clipRemoved(Timeline::Clip const* clip)
{
    if (clip == m_clip) {
        m_clip = nullptr;
        close();
    }
}
