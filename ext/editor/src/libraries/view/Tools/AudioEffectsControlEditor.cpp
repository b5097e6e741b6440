#include "Tools/AudioEffectsControlEditor.h"

#include "ui_AudioEffectsControlPanel.h"

#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Messages.h"
#include "Effect/Object.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Serialize/Cloner.h"
#include "Statistics/Notifications.h"
#include "Timeline/Clip.h"
#include "Timeline/View.h"
#include "Tools/TakenEffects.h"
#include "Translation/Translator.h"

#include <QAction>
#include <QSignalBlocker>

#include <algorithm>

namespace {

using Container = EditorCollection::Container<Effect::Object>;

// The registered collection of an id, if any.
class CollectionFinder : public PubSub::Subscriber<EditorCollection::GetCollectionNotification<Effect::Object>>,
                         public PubSub::Publisher<EditorCollection::GetCollectionRequest<Effect::Object>>
{
public:
    explicit CollectionFinder(std::string const& collectionId)
        : PubSub::Agent("AudioEffectsControlEditor::CollectionFinder")
    {
        Effect::Object const* routing = EditorCollection::globalItem<Effect::Object>();
        subscribe(routing);
        publish(EditorCollection::GetCollectionRequest<Effect::Object>(routing, collectionId));
        unsubscribe(routing);
    }
    void notify(EditorCollection::GetCollectionNotification<Effect::Object> const& notification) override
    {
        if (!found)
            found = notification.container;
    }

    Container const* found = nullptr;
};

class StatisticsHelper : public PubSub::Publisher<Statistics::AudioEffectAppliedNotification>
{
public:
    StatisticsHelper()
        : PubSub::Agent("AudioEffectsControlEditor::StatisticsHelper")
    { }
    using PubSub::Publisher<Statistics::AudioEffectAppliedNotification>::publish;
};

Message::View<Timeline::Clip>* clipView(Timeline::View* agent)
{
    return static_cast<Message::View<Timeline::Clip>*>(agent);
}

char const kNone[] = "None";

} // namespace

AudioEffectsControlEditor::AudioEffectsControlEditor(QWidget* parent)
    : PubSub::Agent("AudioEffectsControlEditor")
    , AbstractTimelineAudioTool(parent)
    , m_panel(std::make_unique<Ui_AudioEffectsControlPanel>())
{
    m_panel->setupUi(this);
    fillComboBox();

    std::string const& id = EditorCollection::CollectionID::EFFECTS_AUDIO;
    // A tool made after the catalogue registered its items lists the registered collection; otherwise
    // the collection asked for here is the one the catalogue fills.
    if (Container const* registered = CollectionFinder(id).found) {
        collectionObserve(registered);
    } else {
        auto chain = change(nullptr);
        chain->collectionId = id;
    }

    connect(m_panel->effects, qOverload<int>(&QComboBox::currentIndexChanged), this,
        &AudioEffectsControlEditor::scheduleApply);
    connect(activityAction(), &QAction::toggled, this, &AudioEffectsControlEditor::activityToggled);
}

AudioEffectsControlEditor::~AudioEffectsControlEditor()
{
    disconnect(m_panel->effects, nullptr, this, nullptr);
    if (Container const* collection = m_collection)
        collectionForget(collection);
    m_collection = nullptr;
}

void AudioEffectsControlEditor::collectionAdded(Container const* container)
{
    if (container->collectionId != EditorCollection::CollectionID::EFFECTS_AUDIO)
        return;
    m_collection = container;
    fillComboBox();
}

void AudioEffectsControlEditor::collectionRemoved(Container const* container)
{
    if (container != m_collection)
        return;
    m_collection = nullptr;
    fillComboBox();
}

void AudioEffectsControlEditor::itemsAdded(std::deque<Effect::Object const*> const&)
{
    fillComboBox();
}

void AudioEffectsControlEditor::fillComboBox()
{
    QComboBox* combo = m_panel->effects;
    QSignalBlocker const blocker(combo);
    combo->clear();
    combo->addItem(tr(kNone));
    if (!m_collection)
        return;
    for (Effect::Object const* item : m_collection->items) {
        if (item)
            combo->addItem(Translator::translate(item->tag), QByteArray::fromStdString(item->tag));
    }
}

void AudioEffectsControlEditor::retranslate()
{
    QComboBox* combo = m_panel->effects;
    QSignalBlocker const blocker(combo);
    int const index = combo->currentIndex();
    m_panel->retranslateUi(this);
    fillComboBox();
    combo->setCurrentIndex(index);
}

std::deque<Effect::Object const*> AudioEffectsControlEditor::extractEffects(Timeline::Clip const* clip) const
{
    std::deque<Effect::Object const*> result;
    if (!clip || !m_collection)
        return result;
    for (Effect::Object const* item : m_collection->items) {
        if (!item)
            continue;
        auto const found = std::find_if(clip->effects.begin(), clip->effects.end(),
            [item](Effect::Object const* effect) { return effect && effect->id == item->id; });
        if (found != clip->effects.end())
            result.push_back(*found);
    }
    return result;
}

bool AudioEffectsControlEditor::isApplied() const
{
    Timeline::Clip const* clip = currentClip();
    return clip && !extractEffects(clip).empty();
}

void AudioEffectsControlEditor::reset()
{
    QSignalBlocker const blocker(m_panel->effects);
    m_panel->effects->setCurrentIndex(0);
}

void AudioEffectsControlEditor::load()
{
    reset();
    Timeline::Clip const* clip = currentClip();
    if (!clip)
        return;
    std::deque<Effect::Object const*> const effects = extractEffects(clip);
    QComboBox* combo = m_panel->effects;
    for (int index = 0; index < combo->count(); ++index) {
        QVariant const data = combo->itemData(index);
        if (!data.isValid())
            continue;
        std::string const tag = data.toByteArray().toStdString();
        bool const carried = std::any_of(
            effects.begin(), effects.end(), [&tag](Effect::Object const* effect) { return effect->tag == tag; });
        if (carried) {
            QSignalBlocker const blocker(combo);
            combo->setCurrentIndex(index);
            return;
        }
    }
}

void AudioEffectsControlEditor::apply()
{
    Timeline::Clip const* clip = currentClip();
    Timeline::View* view = agent();
    if (!clip || !view)
        return;
    QVariant const data = m_panel->effects->currentData();
    if (!data.isValid()) {
        clear();
        return;
    }
    if (!m_collection)
        return;
    std::string const tag = data.toByteArray().toStdString();
    auto const item = std::find_if(m_collection->items.begin(), m_collection->items.end(),
        [&tag](Effect::Object const* candidate) { return candidate && candidate->tag == tag; });
    if (item == m_collection->items.end())
        return;
    Serialize::Cloner cloner;
    Effect::Object* copy = cloner.clone(*item);
    if (!copy)
        return;
    std::string const name = copy->tag;
    {
        auto chain = clipView(view)->change(clip);
        chain->effects.push_back(copy);
    }
    m_effectName = name;
}

void AudioEffectsControlEditor::clear()
{
    Timeline::Clip const* clip = currentClip();
    Timeline::View* view = agent();
    if (!clip || !view)
        return;
    std::deque<Effect::Object const*> effects = extractEffects(clip);
    // Listed once per catalogue item of its kind, removed once.
    std::sort(effects.begin(), effects.end());
    effects.erase(std::unique(effects.begin(), effects.end()), effects.end());
    for (Effect::Object const* effect : effects) {
        {
            auto chain = clipView(view)->change(clip);
            chain->removeEffect(effect);
        }
        deleteTakenEffects(clip, {effect});
    }
    reset();
    m_effectName = kNone;
}

void AudioEffectsControlEditor::activityToggled(bool on)
{
    if (on || m_effectName.empty())
        return;
    StatisticsHelper helper;
    helper.publish(Statistics::AudioEffectAppliedNotification(m_effectName));
    m_effectName.clear();
}
