#include "gui/SlideshowDialog.h"

#include "ui_SlideshowDialog.h"

#include "EditorCollection/CollectionID.h"
#include "EditorCollection/ItemFetcher.h"
#include "Serialize/Cloner.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "TrackTypes/TrackType.h"
#include "Transition/Object.h"
#include "Translation/Translator.h"
#include "Workaround.h"

#include <QEvent>
#include <QMap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTime>

#include <algorithm>
#include <random>
#include <vector>

namespace {

QTime const kZero(0, 0);

long long msecsOf(QTimeEdit const* edit)
{
    return kZero.msecsTo(edit->time());
}

std::function<unsigned long long()>& seedSource()
{
    static std::function<unsigned long long()> source;
    return source;
}

unsigned long long timeOfDaySeed()
{
    if (seedSource())
        return seedSource()();
    QTime const now = QTime::currentTime();
    return now.isValid() ? (unsigned long long)(now.msecsSinceStartOfDay()) : 0;
}

// The transition each clip gets from the combo's choice: none, a fresh draw from the catalogue, or one entry.
class TransitionChooser
{
public:
    TransitionChooser(int choice, std::deque<Transition::Object const*> const& catalogue)
        : m_choice(choice)
        , m_catalogue(catalogue)
        , m_engine(timeOfDaySeed())
        , m_pick(0, catalogue.empty() ? 0 : catalogue.size() - 1)
    { }

    Transition::Object const* next()
    {
        if (m_choice == SlideshowDialog::NO_TRANSITIONS)
            return nullptr;
        if (m_choice == SlideshowDialog::RANDOM_TRANSITIONS) {
            // An empty catalogue has nothing to draw from.
            if (m_catalogue.empty())
                return nullptr;
            return m_catalogue[m_pick(m_engine)];
        }
        if (m_choice < 0 || std::size_t(m_choice) >= m_catalogue.size())
            return nullptr;
        return m_catalogue[std::size_t(m_choice)];
    }

private:
    int m_choice;
    std::deque<Transition::Object const*> const& m_catalogue;
    std::mt19937_64 m_engine;
    std::uniform_int_distribution<std::size_t> m_pick;
};

} // namespace

SlideshowDialog::SlideshowDialog(QWidget* parent)
    : PubSub::Agent("SlideshowDialog")
    , QDialog(parent)
    , m_ui(std::make_unique<Ui_SlideshowDialog>())
{
    m_ui->setupUi(this);
    Workaround::Ui::apply(this);

    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &SlideshowDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->transitoinDuration, &QTimeEdit::timeChanged, this, &SlideshowDialog::updateDuration);
    connect(m_ui->slideDuration, &QTimeEdit::timeChanged, this, &SlideshowDialog::updateDuration);
    connect(m_ui->transitions, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &SlideshowDialog::updateTransitionDurationAvailability);

    loadTransitions();

    QTime const minimum = kZero.addMSecs(int(Timeline::Clip::MIN_DURATION));
    m_ui->transitoinDuration->setMinimumTime(minimum);
    m_ui->slideDuration->setMinimumTime(minimum);
    m_ui->slideDuration->setTime(kZero.addMSecs(4000));
    m_ui->transitoinDuration->setTime(kZero.addMSecs(int(2 * Timeline::Clip::DEFAULT_TRANSITION_HALF_DURATION)));
    m_ui->transitoinDuration->clearFocus();
    m_ui->slideDuration->clearFocus();

    if (QPushButton* ok = m_ui->buttonBox->button(QDialogButtonBox::Ok))
        ok->setProperty("statisticsEvent", QStringLiteral("TRANSITION_WIZARD_STARTED"));
}

SlideshowDialog::~SlideshowDialog()
{
    if (m_timeline) {
        Timeline::Object const* const observed = m_timeline;
        m_timeline = nullptr;
        timelineForget(observed);
    }
}

void SlideshowDialog::setSeedSource(std::function<unsigned long long()> source)
{
    seedSource() = std::move(source);
}

void SlideshowDialog::setTimeline(Timeline::Object const* timeline)
{
    if (m_timeline) {
        Timeline::Object const* const previous = m_timeline;
        m_timeline = nullptr;
        timelineForget(previous);
    }
    m_timeline = timeline;
    if (timeline)
        timelineObserve(timeline);
    updateSlideDurationAvailability();
}

void SlideshowDialog::loadTransitions()
{
    EditorCollection::ItemFetcher<Transition::Object> fetcher;
    m_transitions = fetcher.fetchItems(EditorCollection::CollectionID::TRANSITIONS, std::string());

    QComboBox* const combo = m_ui->transitions;
    combo->clear();
    combo->addItem(tr("Random transitions"), RANDOM_TRANSITIONS);
    combo->addItem(tr("No transitions"), NO_TRANSITIONS);
    combo->insertSeparator(combo->count());

    // One entry per shown name; of equal names the later transition wins.
    QMap<QString, int> byName;
    for (std::size_t i = 0; i < m_transitions.size(); ++i) {
        if (m_transitions[i])
            byName.insert(Translator::translate(m_transitions[i]->tag), int(i));
    }
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        combo->addItem(it.key(), it.value());
}

void SlideshowDialog::updateTransitionDurationAvailability(int index)
{
    bool const enabled = m_ui->transitions->itemData(index).toInt() != NO_TRANSITIONS;
    m_ui->labelTransitionDuration->setEnabled(enabled);
    m_ui->transitoinDuration->setEnabled(enabled);
}

void SlideshowDialog::updateDuration(QTime const&)
{
    long long const transition = msecsOf(m_ui->transitoinDuration);
    long long const slide = msecsOf(m_ui->slideDuration);
    long long const kept
        = std::max(Timeline::Clip::MIN_DURATION, std::min(transition, slide - Timeline::Clip::MIN_DURATION));
    QSignalBlocker const blocker(m_ui->transitoinDuration);
    m_ui->transitoinDuration->setTime(kZero.addMSecs(int(kept)));
}

void SlideshowDialog::updateSlideDurationAvailability()
{
    if (!m_timeline)
        return;
    bool const pictures = std::any_of(m_timeline->clips.begin(), m_timeline->clips.end(), [](auto const& entry) {
        return entry.first->type == Timeline::Clip::VideoClip && entry.first->unlimitedDuration;
    });
    m_ui->labelSlideDuration->setEnabled(pictures);
    m_ui->slideDuration->setEnabled(pictures);
}

void SlideshowDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    adjustSize();
    setMinimumSize(size());
    setMaximumSize(size());
}

void SlideshowDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QDialog::changeEvent(event);
}

void SlideshowDialog::accept()
{
    Timeline::Object const* const timeline = m_timeline;
    if (!timeline) {
        QDialog::accept();
        return;
    }
    long long const slide = msecsOf(m_ui->slideDuration);
    long long const transition = msecsOf(m_ui->transitoinDuration);
    TransitionChooser chooser(m_ui->transitions->currentData().toInt(), m_transitions);
    bool const withTransitions = chooser.next() != nullptr;

    // Every transition goes, on every track.
    {
        auto edit = timelineChange(timeline);
        for (auto& [clip, timing] : edit->clips) {
            {
                auto clipEdit = Timeline::Details::ClipViewBase::change(clip);
                clipEdit->transition = nullptr;
            }
            timing.transitionHalf = 0;
        }
    }
    {
        auto edit = timelineChange(timeline);
        for (auto& [clip, timing] : edit->clips) {
            if (clip->type == Timeline::Clip::VideoClip && clip->unlimitedDuration
                && timing.track == TrackTypes::MainVideo)
                timing.duration = slide;
        }
    }
    if (withTransitions) {
        std::vector<Timeline::Clip const*> listed;
        for (auto const& [clip, timing] : timeline->clips) {
            if (clip->type == Timeline::Clip::VideoClip && timing.track == TrackTypes::MainVideo)
                listed.push_back(clip);
        }
        long long const half = transition / 2;
        for (Timeline::Clip const* clip : listed) {
            Transition::Object const* const chosen = chooser.next();
            if (!chosen)
                continue;
            Serialize::Cloner cloner;
            Transition::Object* copy = nullptr;
            try {
                copy = cloner.clone(chosen);
            } catch (std::exception const&) {
                copy = nullptr;
            }
            if (copy)
                Timeline::View::publish(Timeline::TransitionAddRequest(timeline, clip, copy, half));
        }
        // The controller shortens a transition to what the neighbours allow or drops it; its half stands, and a clip
        // it gave no transition keeps none.
        std::vector<Timeline::Clip const*> beyond;
        for (Timeline::Clip const* clip : listed) {
            auto const found = timeline->clips.find(clip);
            if (found == timeline->clips.end())
                continue;
            long long const stored = found->second.transitionHalf;
            if ((clip->transition && stored > half) || (!clip->transition && stored != 0))
                beyond.push_back(clip);
        }
        if (!beyond.empty()) {
            auto edit = timelineChange(timeline);
            for (Timeline::Clip const* clip : beyond) {
                auto const found = edit->clips.find(clip);
                if (found != edit->clips.end())
                    found->second.transitionHalf = clip->transition ? half : 0;
            }
        }
    }
    QDialog::accept();
}
