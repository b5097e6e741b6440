#include "Player/TwoTrack/SideBySideEditor.h"

#include "ui_SideBySidePanel.h"

#include "Effect/SideBySide.h"

#include <QAbstractButton>
#include <QButtonGroup>

SideBySideEditor::SideBySideEditor(QObject* parent)
    : AbstractEffectEditor(nullptr, parent)
    , m_form(std::make_unique<Ui_SideBySidePanel>())
    , m_panel(new QWidget)
{
    m_form->setupUi(m_panel);
    // The ids are the effect's modes.
    m_form->buttonGroup->setId(m_form->right, Effect::SideBySide::Right);
    m_form->buttonGroup->setId(m_form->left, Effect::SideBySide::Left);
    m_form->buttonGroup->setId(m_form->bottom, Effect::SideBySide::Bottom);
    m_form->buttonGroup->setId(m_form->top, Effect::SideBySide::Top);
    connect(m_form->buttonGroup, qOverload<QAbstractButton*, bool>(&QButtonGroup::buttonToggled), this,
        &AbstractEffectEditor::sendChanged);
}

SideBySideEditor::~SideBySideEditor()
{
    // Still ours when no host took it.
    delete m_panel.data();
}

void SideBySideEditor::retranslate()
{ }

void SideBySideEditor::load(Timeline::Clip const*, Effect::Object const* effect)
{
    auto const* sideBySide = dynamic_cast<Effect::SideBySide const*>(effect);
    if ((effect && !sideBySide) || !m_panel)
        return;
    if (sideBySide && m_cachedMode != -1 && m_cachedMode == sideBySide->mode)
        return;
    m_cachedMode = -1;
    int const mode = sideBySide ? sideBySide->mode : int(Effect::SideBySide::Right);
    // A change of the checked button reaches sendChanged() through the group.
    if (QAbstractButton* button = m_form->buttonGroup->button(mode))
        button->setChecked(true);
}

Effect::Object* SideBySideEditor::store()
{
    auto* effect = new Effect::SideBySide;
    int const checked = m_panel ? m_form->buttonGroup->checkedId() : -1;
    effect->mode = checked >= 0 ? checked : int(Effect::SideBySide::Right);
    m_cachedMode = effect->mode;
    return effect;
}

void SideBySideEditor::reset()
{
    m_cachedMode = -1;
}

QWidget* SideBySideEditor::panel() const
{
    return m_panel;
}
