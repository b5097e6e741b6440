#include "Player/PiPEditor.h"

#include "ui_PiPEditor.h"

#include "Player/TwoTrack/CutawayEditor.h"
#include "Player/TwoTrack/PictureInPictureEditor.h"
#include "Player/TwoTrack/SideBySideEditor.h"

#include "Composition/Range.h"
#include "Editor/Object.h"
#include "Effect/Cutaway.h"
#include "Effect/PictureInPicture.h"
#include "Effect/SideBySide.h"
#include "Media/File.h"
#include "PlayerEditor.h"
#include "SceneEditor.h"
#include "SceneHelper.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Types/Image.h"

#include <libVQtUtil/ExclusiveService.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <cmath>

namespace {

struct Mode
{
    int id;
    char const* name;
};

Mode const kModes[] = {
    {int(Effect::PictureInPicture::TYPE_ID), QT_TRANSLATE_NOOP("PiPEditor", "Picture in picture")},
    {int(Effect::SideBySide::TYPE_ID), QT_TRANSLATE_NOOP("PiPEditor", "Side by side")},
    {int(Effect::Cutaway::TYPE_ID), QT_TRANSLATE_NOOP("PiPEditor", "Cutaway")},
};

bool fuzzyEqual(qreal a, qreal b)
{
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

} // namespace

PiPEditor::PiPEditor(QWidget* parent)
    : PubSub::Agent("PiPEditor")
    , AbstractPlayerPanel(parent)
    , m_form(std::make_unique<Ui_PiPEditor>())
{
    m_form->setupUi(this);
    m_editors[Effect::PictureInPicture::TYPE_ID] = new PictureInPictureEditor(sceneEditor().sceneClient(), this);
    m_editors[Effect::SideBySide::TYPE_ID] = new SideBySideEditor(this);
    m_editors[Effect::Cutaway::TYPE_ID] = new CutawayEditor(this);

    for (Mode const& mode : kModes)
        m_form->modeComboBox->addItem(QString(), mode.id);
    retranslate();

    for (auto const& [id, editor] : m_editors) {
        if (QWidget* panel = editor->panel())
            m_form->stack->addWidget(panel);
        connect(editor, &AbstractEffectEditor::changed, this, &PiPEditor::scheduleApply);
    }
    connect(m_form->pushButtonUndo, &QAbstractButton::clicked, this, &AbstractPlayerPanel::undoRequested);
    connect(m_form->pushButtonApply, &QAbstractButton::clicked, this, &PiPEditor::done);
    connect(m_form->modeComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
        [this](int index) { onModeChanged(index); });
    connect(&sceneEditor(), &SceneEditor::sceneHelperChanged, this, [this](SceneHelper*, SceneHelper* helper) {
        for (auto const& [id, editor] : m_editors)
            editor->setSceneHelper(helper);
    });
    sceneEditor().setBackgroundDelegate(
        [this](Timeline::Clip const* clip, long long time) { return background(clip, time); });
}

PiPEditor::~PiPEditor()
{
    sceneEditor().setBackgroundDelegate({});
    disconnect(&sceneEditor(), nullptr, this, nullptr);
    for (auto const& [id, editor] : m_editors)
        disconnect(editor, nullptr, this, nullptr);
}

AbstractEffectEditor* PiPEditor::effectEditor(int id) const
{
    auto const found = m_editors.find(id);
    return found != m_editors.end() ? found->second : nullptr;
}

bool PiPEditor::canAccept(Timeline::Clip const* clip) const
{
    if (!clip || !clip->timeline)
        return false;
    auto const timing = clip->timeline->clips.find(clip);
    return timing != clip->timeline->clips.end() && timing->second.track == TrackTypes::OverlayVideo && clip->file
        && !clip->file->videoTracks.empty();
}

Effect::Object const* PiPEditor::getCurrentEffect() const
{
    Timeline::Clip const* clip = currentClip();
    if (!clip)
        return nullptr;
    for (Effect::Object const* effect : clip->effects) {
        if (effect && m_editors.count(int(effect->id)))
            return effect;
    }
    return nullptr;
}

void PiPEditor::retranslate()
{
    for (int i = 0; i < m_form->modeComboBox->count(); ++i) {
        int const id = m_form->modeComboBox->itemData(i).toInt();
        for (Mode const& mode : kModes) {
            if (mode.id == id)
                m_form->modeComboBox->setItemText(i, QCoreApplication::translate("PiPEditor", mode.name));
        }
    }
    m_form->modeComboBox->adjustSize();
    for (auto const& [id, editor] : m_editors)
        editor->retranslate();
}

void PiPEditor::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_form->retranslateUi(this);
        retranslate();
    }
    AbstractPlayerPanel::changeEvent(event);
}

void PiPEditor::onModeChanged(int index, bool synthetic)
{
    if (!playerEditor().playerClient()->isInUse())
        return;
    int const id = m_form->modeComboBox->itemData(index).toInt();
    AbstractEffectEditor* chosen = effectEditor(id);
    if (!chosen)
        return;

    QWidget* panel = chosen->panel();
    QWidget* shown = m_form->stack->currentWidget();
    if (shown != panel) {
        if (shown)
            m_form->stack->removeWidget(shown);
        if (panel) {
            m_form->stack->addWidget(panel);
            m_form->stack->setCurrentWidget(panel);
        }
    }

    if (m_active && m_active != chosen)
        m_active->reset();
    m_active = chosen;

    if (Timeline::Clip const* clip = currentClip()) {
        Effect::Object const* effect = getCurrentEffect();
        chosen->load(clip, effect && int(effect->id) == id ? effect : nullptr);
    }

    QSizeF const size = clipSizeDelegate({})(editor());
    if (m_lastClipSize.width() > 0 && m_lastClipSize.height() > 0
        && !(fuzzyEqual(m_lastClipSize.width(), size.width()) && fuzzyEqual(m_lastClipSize.height(), size.height()))) {
        for (auto const& [editorId, editor] : m_editors)
            editor->updatePixmap();
    }
    m_lastClipSize = size;

    if (!synthetic)
        scheduleApply();
}

void PiPEditor::load()
{
    Effect::Object const* effect = getCurrentEffect();
    if (!effect)
        return;
    int const index = m_form->modeComboBox->findData(int(effect->id));
    if (index < 0)
        return;
    int const before = m_form->modeComboBox->currentIndex();
    m_form->modeComboBox->setCurrentIndex(index);
    if (index == before) {
        onModeChanged(index, true);
        return;
    }
    // The engine drops the applies asked for during its load: the mode the clip brought is written
    // once the load is over.
    QTimer::singleShot(0, this, [this] { scheduleApply(); });
}

void PiPEditor::apply()
{
    Timeline::Clip const* clip = currentClip();
    Message::View<Timeline::Clip>* view = clipAgent();
    AbstractEffectEditor* editor = effectEditor(m_form->modeComboBox->currentData().toInt());
    if (!clip || !view || !editor)
        return;
    Effect::Object* effect = editor->store();
    // The timeline keeps the last effect of each unique id: this one replaces the clip's earlier one.
    auto chain = view->change(clip);
    chain->effects.push_back(effect);
}

void PiPEditor::reset()
{
    m_active = nullptr;
    for (auto const& [id, editor] : m_editors)
        editor->reset();
    m_lastClipSize = QSizeF(-1, -1);
}

std::unique_ptr<Types::Image const> PiPEditor::background(Timeline::Clip const* clip, long long time)
{
    for (auto const& [id, editor] : m_editors)
        editor->updatePixmap();
    if (!clip || !clip->timeline)
        return nullptr;
    std::set<Composition::Range const*> ranges;
    if (clip->range)
        ranges.insert(clip->range);
    return requestSnapshot(static_cast<Media::Video const*>(clip->timeline), time,
        Composition::CompositionSnapshotRequest::TopMap, std::move(ranges));
}
