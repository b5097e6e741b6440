#include "Tools/NoiseRemovalControlEditor.h"

#include "ui_NoiseRemovalControlPanel.h"

#include "Editor/Object.h"
#include "Effect/AudioNoiseSuppress.h"
#include "Timeline/Clip.h"
#include "Timeline/View.h"
#include "Tools/TakenEffects.h"

#include <algorithm>

namespace {

int const kDefaultLevel = Effect::AudioNoiseSuppress().levelPercent;

Message::View<Timeline::Clip>* clipView(Timeline::View* agent)
{
    return static_cast<Message::View<Timeline::Clip>*>(agent);
}

} // namespace

class NoiseRemovalControlEditor::EffectImpl
{
public:
    explicit EffectImpl(NoiseRemovalControlEditor& tool)
        : m_tool(tool)
    { }

    bool resetting() const { return m_resetDepth > 0; }

    static Effect::AudioNoiseSuppress const* extractEffect(Timeline::Clip const* clip)
    {
        if (!clip)
            return nullptr;
        for (Effect::Object const* effect : clip->effects) {
            if (effect && effect->id == Effect::AudioNoiseSuppress::TYPE_ID)
                return dynamic_cast<Effect::AudioNoiseSuppress const*>(effect);
        }
        return nullptr;
    }

    void load()
    {
        Effect::AudioNoiseSuppress const* effect = extractEffect(m_tool.currentClip());
        if (effect && m_cached && (effect == m_cached.get() || effect->levelPercent == m_cached->levelPercent))
            return;
        m_cached = effect ? std::make_unique<Effect::AudioNoiseSuppress>(*effect) : nullptr;
        m_tool.m_panel->suppressLevelSpinBox->setValue(effect ? effect->levelPercent : kDefaultLevel);
    }

    void apply()
    {
        Timeline::Clip const* clip = m_tool.currentClip();
        Timeline::View* agent = m_tool.agent();
        if (!clip || !agent)
            return;
        auto effect = std::make_unique<Effect::AudioNoiseSuppress>();
        effect->levelPercent = m_tool.m_panel->suppressLevelSpinBox->value();
        auto chain = clipView(agent)->change(clip);
        chain->effects.push_back(effect.release());
    }

    void reset()
    {
        ++m_resetDepth;
        m_tool.m_panel->suppressLevelSpinBox->setValue(kDefaultLevel);
        m_cached.reset();
        --m_resetDepth;
    }

private:
    NoiseRemovalControlEditor& m_tool;
    int m_resetDepth = 0;
    std::unique_ptr<Effect::AudioNoiseSuppress> m_cached;
};

NoiseRemovalControlEditor::NoiseRemovalControlEditor(QWidget* parent)
    : AbstractTimelineAudioTool(parent)
    , m_panel(std::make_unique<Ui_NoiseRemovalControlPanel>())
{
    m_panel->setupUi(this);
    m_impl = std::make_unique<EffectImpl>(*this);
    m_impl->load();
    connect(m_panel->suppressLevelSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
        &NoiseRemovalControlEditor::valueChanged);
    connect(m_panel->applyButton, &QPushButton::clicked, this, &NoiseRemovalControlEditor::applyClicked);
}

NoiseRemovalControlEditor::~NoiseRemovalControlEditor()
{
    m_impl->reset();
}

void NoiseRemovalControlEditor::retranslate()
{
    m_panel->retranslateUi(this);
}

bool NoiseRemovalControlEditor::isApplied() const
{
    return EffectImpl::extractEffect(currentClip()) != nullptr;
}

void NoiseRemovalControlEditor::load()
{
    if (currentClip())
        m_impl->load();
}

void NoiseRemovalControlEditor::apply()
{
    m_impl->apply();
}

void NoiseRemovalControlEditor::reset()
{
    m_impl->reset();
}

void NoiseRemovalControlEditor::clear()
{
    Timeline::Clip const* clip = currentClip();
    Timeline::View* view = agent();
    if (!clip || !view)
        return;
    if (Effect::AudioNoiseSuppress const* effect = EffectImpl::extractEffect(clip)) {
        {
            auto chain = clipView(view)->change(clip);
            chain->removeEffect(effect);
        }
        deleteTakenEffects(clip, {effect});
    }
    reset();
}

void NoiseRemovalControlEditor::valueChanged()
{
    if (!m_impl->resetting())
        scheduleApply();
}

void NoiseRemovalControlEditor::applyClicked()
{
    if (!m_impl->resetting())
        doneApply();
}
