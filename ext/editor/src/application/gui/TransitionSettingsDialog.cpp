#include "gui/TransitionSettingsDialog.h"

#include "ui_TransitionSettingsDialog.h"

#include "PubSub/Publisher.h"
#include "Serialize/Cloner.h"
#include "Statistics/Notifications.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Translation/Translator.h"
#include "Types/String.h"
#include "Workaround.h"

#include <Util/Scheduler.h>
#include <libVQtUtil/WidgetTweaks.h>

#include <QButtonGroup>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QToolTip>

#include <exception>

namespace {

QTime const kZero(0, 0);

// Milliseconds between a duration change and its arrival in the model; a burst of changes goes in one run.
constexpr int kApplyDelayMs = 200;

class StatisticsHelper
    : public PubSub::Publisher<Statistics::WidgetInteractionNotification, Statistics::TransitionInspectorDone>
{
public:
    StatisticsHelper()
        : PubSub::Agent("TransitionSettingsDialog::StatisticsHelper")
    { }
};

} // namespace

class TransitionSettingsDialog::UpdateBlocker
{
public:
    explicit UpdateBlocker(TransitionSettingsDialog* dialog)
        : m_dialog(dialog)
    {
        m_dialog->m_updateBlocked = ++m_dialog->m_updateBlockCount > 0;
    }
    ~UpdateBlocker() { m_dialog->m_updateBlocked = --m_dialog->m_updateBlockCount > 0; }
    UpdateBlocker(UpdateBlocker const&) = delete;
    UpdateBlocker& operator=(UpdateBlocker const&) = delete;

private:
    TransitionSettingsDialog* m_dialog;
};

TransitionSettingsDialog::TransitionSettingsDialog(QWidget* parent)
    : PubSub::Agent("TransitionSettingsDialog")
    , QDialog(parent)
    , m_ui(std::make_unique<Ui_TransitionSettingsDialog>())
    , m_applyScheduler(std::make_unique<Vorlix::Util::Scheduler<TransitionSettingsDialog>>(
          this, &TransitionSettingsDialog::applySettings, kApplyDelayMs))
{
    m_ui->setupUi(this);
    Workaround::Ui::apply(this);

    if (QPushButton* restore = m_ui->buttonBox->button(QDialogButtonBox::RestoreDefaults)) {
        restore->setProperty("SubStyle", QStringLiteral("RestoreDefaults"));
        restore->setProperty("styleHint", QStringLiteral("left"));
        restore->style()->unpolish(restore);
        restore->style()->polish(restore);
        connect(restore, &QPushButton::clicked, this, &TransitionSettingsDialog::restoreDefaults);
    }

    m_strategies = new QButtonGroup(this);
    m_strategies->setExclusive(true);
    m_strategies->addButton(m_ui->strategySmart, Transition::Smart);
    m_strategies->addButton(m_ui->strategyFreeze, Transition::Freeze);
    m_strategies->addButton(m_ui->strategyStretch, Transition::Stretch);

    m_ui->transitionDurationEdit->setMinimumTime(kZero.addMSecs(int(Timeline::Clip::MIN_DURATION)));
    m_ui->applyToAllLabel->setEliding(false);

    connect(m_ui->transitionDurationEdit, &QTimeEdit::timeChanged, this,
        &TransitionSettingsDialog::changeTransitionDuration);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->removeTransitionButton, &QToolButton::clicked, this, &TransitionSettingsDialog::removeTransition);
    connect(m_ui->applyToAllTransitions, &QCheckBox::stateChanged, this,
        &TransitionSettingsDialog::applyTransitionDurationToAll);
    connect(m_ui->applyToAllLabel, &VLabel::clicked, m_ui->applyToAllTransitions,
        [this] { m_ui->applyToAllTransitions->animateClick(); });
    connect(m_ui->strategyHelp, &QToolButton::clicked, this, &TransitionSettingsDialog::showStrategyTooltip);
    connect(m_strategies, &QButtonGroup::idClicked, this, &TransitionSettingsDialog::changeTransitionStrategy);
}

TransitionSettingsDialog::~TransitionSettingsDialog()
{
    setTimeline(nullptr);
}

void TransitionSettingsDialog::setTimeline(Timeline::Object const* timeline)
{
    if (m_timeline) {
        Timeline::Object const* const previous = m_timeline;
        m_timeline = nullptr;
        timelineForget(previous);
    }
    m_timeline = timeline;
    if (timeline)
        timelineObserve(timeline);
}

void TransitionSettingsDialog::showTransitionInspector(Timeline::Clip const* clip)
{
    // One inspection at a time: the dialog is modal, so a second request can only come from inside this one.
    if (!m_inspectedClips.empty())
        return;

    StatisticsHelper().publish(Statistics::WidgetInteractionNotification("TRANSITION_SETTINGS_CLICKED"));
    m_inspectedClips.insert(clip);
    {
        // Unchecking the box left checked by the last inspection is not a change of this one.
        UpdateBlocker const blocker(this);
        resetDialogState();
    }
    setWindowTitle(tr("Transition Properties"));
    {
        UpdateBlocker const blocker(this);
        fillTransitionBlock();
    }

    Timeline::Object const* const timeline = m_timeline;
    startTransaction(timeline);
    if (exec() == QDialog::Accepted) {
        applySettings();
        StatisticsHelper().publish(Statistics::TransitionInspectorDone(shownDuration(),
            m_ui->applyToAllTransitions->isChecked(), Transition::OverlapStrategy(m_strategies->checkedId())));
        commitTransaction(timeline);
    } else {
        rollbackTransaction(timeline);
    }
    m_inspectedClips.clear();
    // A change still waiting for the scheduler belongs to the inspection that ended: it must not reach the model
    // after the rollback or outside the committed step.
    m_changedControls.clear();
}

void TransitionSettingsDialog::changeTransitionDuration(QTime const&)
{
    markChanged(m_ui->transitionDurationEdit);
}

void TransitionSettingsDialog::applyTransitionDurationToAll()
{
    markChanged(m_ui->transitionDurationEdit);
}

void TransitionSettingsDialog::removeTransition()
{
    markChanged(m_ui->removeTransitionButton);
}

void TransitionSettingsDialog::changeTransitionStrategy()
{
    markChanged(m_strategies);
}

void TransitionSettingsDialog::markChanged(QObject const* control)
{
    if (updatesBlocked())
        return;
    m_changedControls.insert(control);
    m_applyScheduler->schedule();
}

void TransitionSettingsDialog::applySettings()
{
    if (m_changedControls.empty())
        return;
    if (m_inspectedClips.empty() || !m_timeline) {
        m_changedControls.clear();
        return;
    }
    Timeline::Object const* const timeline = m_timeline;

    if (m_changedControls.count(m_ui->removeTransitionButton)) {
        Timeline::Clip const* const first = *m_inspectedClips.begin();
        if (transitionOf(first)) {
            {
                auto edit = Timeline::Details::ClipViewBase::change(first);
                edit->transition = nullptr;
            }
            auto edit = timelineChange(timeline);
            auto const found = edit->clips.find(first);
            if (found != edit->clips.end())
                found->second.transitionHalf = 0;
        }
        m_changedControls.clear();
        return;
    }

    if (m_changedControls.count(m_strategies)) {
        auto const strategy = Transition::OverlapStrategy(m_strategies->checkedId());
        for (Timeline::Clip const* clip : m_inspectedClips)
            setTransitionStrategy(clip, strategy);
    }

    {
        auto edit = timelineChange(timeline);
        if (m_changedControls.count(m_ui->transitionDurationEdit)) {
            long long const half = shownDuration() / 2;
            if (m_ui->applyToAllTransitions->isChecked()) {
                for (auto& [clip, timing] : edit->clips) {
                    if (clip->transition)
                        timing.transitionHalf = half;
                }
            } else {
                for (Timeline::Clip const* clip : m_inspectedClips) {
                    auto const found = edit->clips.find(clip);
                    if (found != edit->clips.end() && clip->transition)
                        found->second.transitionHalf = half;
                }
            }
        }
    }
    m_changedControls.clear();
}

void TransitionSettingsDialog::setTransitionStrategy(Timeline::Clip const* clip, Transition::OverlapStrategy strategy)
{
    Transition::Object const* const transition = transitionOf(clip);
    if (!transition || transition->strategy == strategy)
        return;
    // The clip's transition is the model's: the change goes as a new record.
    Transition::Object* copy = nullptr;
    try {
        Serialize::Cloner cloner;
        copy = cloner.clone(transition);
    } catch (std::exception const&) {
        copy = nullptr;
    }
    if (!copy)
        return;
    copy->strategy = strategy;
    auto edit = Timeline::Details::ClipViewBase::change(clip);
    edit->transition = copy;
}

void TransitionSettingsDialog::restoreDefaults()
{
    UpdateBlocker const blocker(this);
    // The defaults replace whatever choice was still waiting to be applied.
    m_changedControls.clear();
    if (Timeline::Object const* const timeline = m_timeline) {
        auto const timings = timeline->clips;
        bool const all = m_ui->applyToAllTransitions->isChecked();
        {
            auto edit = timelineChange(timeline);
            for (auto const& [clip, timing] : timings) {
                if (!all && !m_inspectedClips.count(clip))
                    continue;
                if (!clip->transition || timing.transitionHalf == Timeline::Clip::DEFAULT_TRANSITION_HALF_DURATION)
                    continue;
                auto const found = edit->clips.find(clip);
                if (found != edit->clips.end())
                    found->second.transitionHalf = Timeline::Clip::DEFAULT_TRANSITION_HALF_DURATION;
            }
        }
        for (Timeline::Clip const* clip : m_inspectedClips)
            setTransitionStrategy(clip, Transition::Smart);
    }
    resetDialogState();
    // The block comes back filled from the model even when the defaults were there already and nothing changed.
    QTimer::singleShot(0, this, &TransitionSettingsDialog::updateInspector);
}

void TransitionSettingsDialog::updateInspector()
{
    if (m_inspectedClips.empty())
        return;
    bool const wasShown = !m_ui->transitionFrame->isHidden();
    {
        UpdateBlocker const blocker(this);
        fillTransitionBlock();
    }
    // The inspected transition went, as after a removal: nothing is left to inspect and the inspection ends as
    // confirmed. A clip that had none from the start keeps the dialog open, whatever else changes meanwhile.
    if (wasShown && m_ui->transitionFrame->isHidden())
        accept();
}

void TransitionSettingsDialog::showStrategyTooltip()
{
    QToolTip::showText(QCursor::pos(),
        tr("Smart - use trimmed media when available, and freeze as fallback.\n"
           "Freeze - last frame of clip is shown during the transition.\n"
           "Stretch - stretch content to fill the transition."),
        m_ui->strategyHelp);
}

void TransitionSettingsDialog::fillTransitionBlock()
{
    Timeline::Clip const* first = nullptr;
    for (Timeline::Clip const* clip : m_inspectedClips) {
        if (transitionOf(clip)) {
            first = clip;
            break;
        }
    }
    m_ui->transitionFrame->setVisible(first != nullptr);
    if (!first)
        return;

    QStringList names;
    for (Timeline::Clip const* clip : m_inspectedClips) {
        Transition::Object const* const transition = transitionOf(clip);
        QString const name = transition ? QString(Translator::translate(transition->tag)) : QString();
        if (!names.contains(name))
            names << name;
    }
    names.removeOne(QString());
    QString const text = names.join(QStringLiteral(", "));
    QLabel* const label = m_ui->transitionNameLabel;
    label->setText(QFontMetrics(label->font()).elidedText(text, Qt::ElideRight, label->maximumWidth()));
    label->setToolTip(QFontMetrics(label->font()).elidedText(text, Qt::ElideRight, maximumWidth()));

    long long const half = m_timeline->clips.at(first).transitionHalf;
    bool same = true;
    for (Timeline::Clip const* clip : m_inspectedClips) {
        if (transitionOf(clip) && m_timeline->clips.at(clip).transitionHalf != half)
            same = false;
    }
    QTimeEdit* const edit = m_ui->transitionDurationEdit;
    Vorlix::Util::ApplyWidgetStyle(edit, same ? QStringLiteral("normal") : QStringLiteral("undefined"), "styleHint");
    edit->setMinimumTime(kZero.addMSecs(int(Timeline::Clip::MIN_DURATION)));
    QTime const shown = kZero.addMSecs(int(2 * (same ? half : Timeline::Clip::DEFAULT_TRANSITION_HALF_DURATION)));
    // A choice still waiting for its apply is newer than the model: showing the model would undo it before it lands.
    // Setting the value the edit holds would still rewrite its text, under the cursor of a user typing on.
    if (!m_changedControls.count(edit) && edit->time() != shown)
        edit->setTime(shown);

    if (!m_changedControls.count(m_strategies)) {
        if (QAbstractButton* button = m_strategies->button(transitionOf(first)->strategy))
            button->setChecked(true);
    }
}

void TransitionSettingsDialog::resetDialogState()
{
    m_ui->transitionFrame->hide();
    m_ui->transitionDurationEdit->clearFocus();
    m_ui->transitionDurationEdit->setCurrentSection(QDateTimeEdit::SecondSection);
    m_ui->applyToAllTransitions->setChecked(false);
    m_ui->strategySmart->setChecked(true);
}

Transition::Object const* TransitionSettingsDialog::transitionOf(Timeline::Clip const* clip) const
{
    if (!clip || !m_timeline || !m_timeline->clips.count(clip))
        return nullptr;
    return clip->transition;
}

long long TransitionSettingsDialog::shownDuration() const
{
    return kZero.msecsTo(m_ui->transitionDurationEdit->time());
}

void TransitionSettingsDialog::timelineChanged()
{
    QTimer::singleShot(0, this, &TransitionSettingsDialog::updateInspector);
}

void TransitionSettingsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    adjustSize();
    setMinimumSize(size());
    setMaximumSize(size());
}

void TransitionSettingsDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QDialog::changeEvent(event);
}
