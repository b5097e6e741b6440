#pragma once

#include "EditorCollection/View.h"
#include "PubSub/Agent.h"
#include "Tools/AbstractTimelineAudioTool.h"

#include <deque>
#include <memory>
#include <string>

class Ui_AudioEffectsControlPanel;

namespace Effect {
class Object;
}

// Puts a copy of one catalogue audio effect on one audio clip, or takes every catalogue audio effect
// off it ("None"). Lists the "EffectsAudio" collection: the tool asks for it and, when it is already
// registered, attaches to the registered one. The effect applied last is reported once, when the tool is
// switched off.
class AudioEffectsControlEditor : public AbstractTimelineAudioTool, public EditorCollection::View<Effect::Object>
{
    Q_OBJECT
public:
    using Container = EditorCollection::Container<Effect::Object>;

    explicit AudioEffectsControlEditor(QWidget* parent = nullptr);
    ~AudioEffectsControlEditor() override;

    void retranslate() override;
    bool isApplied() const override;
    void load() override;
    void apply() override;
    // Selects "None"; writes nothing.
    void reset() override;

    // The clip's catalogue audio effects: for each catalogue item in order, the clip's first effect of
    // its kind (an effect shared by several items is listed once per item).
    std::deque<Effect::Object const*> extractEffects(Timeline::Clip const* clip) const;
    // The collection listed; null while none.
    Container const* collection() const { return m_collection; }
    // The tag of the effect applied last, "None" after taking them off, empty when nothing is pending.
    std::string const& pendingName() const { return m_effectName; }

public slots:
    void clear() override;

protected:
    void itemsAdded(std::deque<Effect::Object const*> const& items) override;
    void collectionAdded(Container const* container) override;
    void collectionRemoved(Container const* container) override;

private:
    void fillComboBox();
    void activityToggled(bool on);

    std::unique_ptr<Ui_AudioEffectsControlPanel> m_panel;
    Container const* m_collection = nullptr;
    std::string m_effectName;
};
