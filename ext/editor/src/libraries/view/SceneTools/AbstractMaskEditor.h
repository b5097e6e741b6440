#pragma once

#include "SceneTools/AbstractSceneTool.h"

#include "Composition/Range.h"
#include "Editor/Object.h"
#include "FrameItem.h"
#include "PipSceneTool.h"
#include "SceneEditor.h"
#include "SceneHelper.h"
#include "Serialize/Cloner.h"
#include "Statistics/BroadcastingHelper.h"
#include "Timeline/Clip.h"
#include "Types/Image.h"
#include "Types/Transform.h"

#include <QAction>
#include <QButtonGroup>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QList>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSet>

#include <algorithm>
#include <deque>
#include <memory>
#include <set>
#include <vector>

// The part of the mask tools that needs no mask type: the host's add and delete buttons talk to it.
class QSlider;
class QSpinBox;

class AbstractMaskEditor : public AbstractSceneEffectTool
{
    Q_OBJECT
public:
    AbstractMaskEditor(QSet<int> const& ids, QWidget* parent);
    ~AbstractMaskEditor() override;

    // Builds the mode buttons in the host's container; called once, after construction.
    virtual void setupModesUi(QWidget* container) = 0;

    // A fraction 0 to 1 as the hundredths a slider shows: the integer part of v * 100 + 0.5, held to 0 to 100.
    static int toPercent(double fraction);
    // The tooltip a slider carries for its value.
    static void showPercent(QWidget* slider, int value);
    // A slider and its spin box show one value.
    static void pairWithSpinBox(QSlider* slider, QSpinBox* spin);
    // Checks the button of that id in the group; nothing without the group or such a button.
    static void checkButton(QButtonGroup* group, int id);
    // Enables or disables every widget of the list that still exists.
    static void enableWidgets(QList<QPointer<QWidget>> const& widgets, bool enable);

signals:
    void canAdd(bool enabled);
    void canRemove(bool enabled);

public slots:
    virtual void addNewFrame() = 0;
    virtual void removeSelected() = 0;
};

// A mask tool: the mask's frames as movable, scalable items on the player's editing scene, kept as
// one mask effect on the edited clip. The concrete tool supplies its controls through the four
// *Ui operations and the defaults of a new frame.
template <class Mask, class Frame> class AbstractMaskEditorT : public AbstractMaskEditor
{
public:
    // Adding is offered while fewer frames than this exist; a loaded mask may hold more.
    static constexpr int MAX_ADDED_FRAMES = 10;

    AbstractMaskEditorT(QSet<int> const& ids, QWidget* parent);
    ~AbstractMaskEditorT() override;

    void load() override;
    void apply() override;
    void reset() override;
    void addNewFrame() override;
    void removeSelected() override;

    // The frames on the scene, in the mask's order.
    int frameCount() const { return int(m_frameTools.size()); }
    FrameItem* frameItem(int index) const { return m_frameTools.at(std::size_t(index))->item; }
    PipSceneTool* frameTool(int index) const { return m_frameTools.at(std::size_t(index))->tool.get(); }
    Frame const& frame(int index) const { return m_frameTools.at(std::size_t(index))->frame; }
    // Position of the current frame, -1 without one.
    int currentFrameIndex() const;

protected:
    virtual void loadPresetUi(Mask const& mask) = 0;
    virtual void storePresetUi(Mask& mask) = 0;
    virtual void loadFrameUi(Frame const& frame) = 0;
    virtual void enableFrameUi(bool enable) = 0;
    // The frame "Add new mask" creates.
    virtual Frame defaultFrame() const { return Frame(); }

    void load(Mask const* mask);
    // The mask the controls and the scene describe; null without frames.
    std::unique_ptr<Mask> store();
    // True when `mask` is the one shown; otherwise caches a copy of it (or the default mask).
    bool validateCache(Mask const* mask);
    std::unique_ptr<Mask> provideDefaultEffect() const;

    // Applies `change` to the current frame; outside a load of the controls, the controls then
    // show the changed frame and an apply is scheduled.
    template <class Change> void changeCurrentFrame(Change change);
    // An exclusive group of the square (shape 0) and round (shape 1) buttons under `container`; choosing
    // one gives the current frame that shape.
    QButtonGroup* shapeButtons(QWidget* container, QAbstractButton* square, QAbstractButton* round);

    // Raised by loadPresetUi and loadFrameUi while they write into the controls.
    bool m_loadingUi = false;

private:
    struct FrameTool
    {
        Frame frame;
        std::unique_ptr<PipSceneTool> tool;
        FrameItem* item = nullptr;
    };

    void addFrame(Frame const& frame);
    void resetScene();
    void destroyFrameTools(std::size_t count);
    QList<QGraphicsItem*> currentSelection() const;
    FrameTool* currentFrame() const;
    void handleSelectionChanges();
    void updateAddRemoveState();
    // Selection tracking moves to the new helper's scene.
    void followScene(SceneHelper* to);
    std::unique_ptr<Types::Image const> background(Timeline::Clip const* clip);

    std::vector<std::unique_ptr<FrameTool>> m_frameTools;
    std::unique_ptr<Mask> m_effectCache;
    bool m_removingFrames = false;
    std::unique_ptr<Statistics::BroadcastingHelper<Mask>> m_broadcastingHelper;
    QList<QMetaObject::Connection> m_connections;
    QPointer<QGraphicsScene> m_followedScene;
    // The context of the scene connections, destroyed first: signals that the bases' destructors
    // cause (items leaving the scene) no longer reach this part of the tool.
    QObject m_links;
};

template <class Mask, class Frame>
AbstractMaskEditorT<Mask, Frame>::AbstractMaskEditorT(QSet<int> const& ids, QWidget* parent)
    : PubSub::Agent("AbstractMaskEditorT")
    , AbstractMaskEditor(ids, parent)
    , m_broadcastingHelper(
          std::make_unique<Statistics::BroadcastingHelper<Mask>>("AbstractMaskEditorT::BroadcastingHelper"))
{
    SceneEditor* scene = &sceneEditor();
    m_connections << connect(
        scene, &SceneEditor::sceneHelperChanged, &m_links, [this](SceneHelper*, SceneHelper* to) { followScene(to); });
    m_connections << connect(this, &AbstractSceneTool::editorChanged, this, [this] { updateAddRemoveState(); });
    scene->setSceneSizeDelegate(clipSizeDelegate({}));
    scene->setBackgroundDelegate([this](Timeline::Clip const* clip, long long) { return background(clip); });
    scene->enableBackgroundPreview(true);
    // A new scene size moves every frame: the next load rebuilds them from the stored placements.
    m_connections << connect(scene, &SceneEditor::sceneRectChanged, this, [this] { m_effectCache.reset(); });
    m_connections << connect(activityAction(), &QAction::toggled, this, [this](bool on) {
        if (!on)
            m_broadcastingHelper->send();
    });
    if (scene->sceneHelper())
        followScene(scene->sceneHelper());
}

template <class Mask, class Frame>
QButtonGroup* AbstractMaskEditorT<Mask, Frame>::shapeButtons(
    QWidget* container, QAbstractButton* square, QAbstractButton* round)
{
    auto* group = new QButtonGroup(container);
    group->addButton(square, 0);
    group->addButton(round, 1);
    QObject::connect(group, qOverload<QAbstractButton*, bool>(&QButtonGroup::buttonToggled), this,
        [this, group](QAbstractButton* button, bool checked) {
            if (!checked)
                return;
            int const shape = group->id(button);
            changeCurrentFrame([shape](Frame& frame) { frame.shape = shape; });
        });
    return group;
}

template <class Mask, class Frame> AbstractMaskEditorT<Mask, Frame>::~AbstractMaskEditorT()
{
    // The concrete tool is gone: nothing may reach its controls any more.
    for (QMetaObject::Connection const& connection : m_connections)
        disconnect(connection);
    // The scene may have gone before the tool: only a live one is let go.
    if (m_followedScene)
        disconnect(m_followedScene, nullptr, &m_links, nullptr);
    m_broadcastingHelper.reset();
    m_effectCache.reset();
    m_removingFrames = true;
    destroyFrameTools(m_frameTools.size());
}

template <class Mask, class Frame> void AbstractMaskEditorT<Mask, Frame>::followScene(SceneHelper* to)
{
    if (m_followedScene)
        disconnect(m_followedScene, nullptr, &m_links, nullptr);
    m_followedScene = to ? to->scene() : nullptr;
    if (m_followedScene)
        connect(m_followedScene, &QGraphicsScene::selectionChanged, &m_links, [this] { handleSelectionChanges(); });
}

template <class Mask, class Frame> void AbstractMaskEditorT<Mask, Frame>::load()
{
    if (currentClip())
        load(dynamic_cast<Mask const*>(getCurrentEffect()));
}

template <class Mask, class Frame> void AbstractMaskEditorT<Mask, Frame>::load(Mask const* mask)
{
    // Showing a clip's mask is no edit: controls that round what they show must not write it back.
    AbstractSceneTool::ApplyLock const lock = lockApply();
    if (validateCache(mask))
        return;
    int position = -1;
    for (std::size_t i = 0; i < m_frameTools.size() && position < 0; ++i) {
        if (m_frameTools[i]->item->isSelected())
            position = int(i);
    }
    int const frames = int(m_effectCache->frames.size());
    if (position < 0)
        position = std::max(0, frames - 1);
    resetScene();
    for (auto const& frame : m_effectCache->frames)
        addFrame(frame);
    loadPresetUi(*m_effectCache);
    if (!m_frameTools.empty()) {
        FrameTool const& selected = *m_frameTools[std::size_t(std::min(position, frameCount() - 1))];
        selected.item->setSelected(true);
        loadFrameUi(selected.frame);
    }
    sceneEditor().scheduleBackground();
}

template <class Mask, class Frame> bool AbstractMaskEditorT<Mask, Frame>::validateCache(Mask const* mask)
{
    if (mask && m_effectCache && *mask == *m_effectCache)
        return true;
    m_effectCache = mask ? std::make_unique<Mask>(*mask) : provideDefaultEffect();
    return false;
}

template <class Mask, class Frame> std::unique_ptr<Mask> AbstractMaskEditorT<Mask, Frame>::provideDefaultEffect() const
{
    auto mask = std::make_unique<Mask>();
    mask->frames.push_back(defaultFrame());
    return mask;
}

template <class Mask, class Frame> std::unique_ptr<Mask> AbstractMaskEditorT<Mask, Frame>::store()
{
    if (m_frameTools.empty())
        return nullptr;
    auto mask = std::make_unique<Mask>();
    storePresetUi(*mask);
    for (auto const& frameTool : m_frameTools) {
        frameTool->frame.transform = Types::Transform::fromQTransform(frameTool->tool->transform());
        mask->frames.push_back(frameTool->frame);
    }
    // The reload that follows the apply then finds the scene up to date.
    validateCache(mask.get());
    return mask;
}

template <class Mask, class Frame> void AbstractMaskEditorT<Mask, Frame>::apply()
{
    Timeline::Clip const* clip = currentClip();
    if (!clip || m_frameTools.empty())
        return;
    std::unique_ptr<Mask> mask = store();
    m_broadcastingHelper->setTransmitted(*mask);
    Message::View<Timeline::Clip>* agent = clipAgent();
    if (!agent)
        return;
    // The timeline keeps the last effect of each unique id: the appended mask replaces the old one.
    Message::View<Timeline::Clip>::SetterChain chain(agent, clip);
    chain->effects.push_back(mask.release());
}

template <class Mask, class Frame> void AbstractMaskEditorT<Mask, Frame>::reset()
{
    // The defaults the controls go back to belong to no clip: an apply they scheduled would write
    // them, or a rounded mask, onto the clip loaded next.
    AbstractSceneTool::ApplyLock const lock = lockApply();
    loadPresetUi(Mask());
    loadFrameUi(defaultFrame());
    m_effectCache.reset();
    resetScene();
}

template <class Mask, class Frame> void AbstractMaskEditorT<Mask, Frame>::addFrame(Frame const& frame)
{
    SceneHelper* helper = sceneEditor().sceneHelper();
    if (!helper || !helper->scene())
        return;
    auto* item = new FrameItem;
    item->setRect(helper->scene()->sceneRect());
    item->setStylingObject(helper->stylingObject());
    auto frameTool = std::make_unique<FrameTool>();
    frameTool->frame = frame;
    frameTool->item = item;
    frameTool->tool = std::make_unique<PipSceneTool>(PipSceneTool::Scaling, this);
    frameTool->tool->load(helper, item, frame.transform.toQTransform());
    connect(frameTool->tool.get(), &PipSceneTool::changed, this, &AbstractSceneTool::scheduleApply);
    m_frameTools.push_back(std::move(frameTool));
    updateAddRemoveState();
}

template <class Mask, class Frame> void AbstractMaskEditorT<Mask, Frame>::destroyFrameTools(std::size_t count)
{
    // Last to first; a scene tool takes its item off the scene as it goes.
    while (count-- > 0)
        m_frameTools.erase(m_frameTools.begin() + std::ptrdiff_t(count));
}

template <class Mask, class Frame> void AbstractMaskEditorT<Mask, Frame>::resetScene()
{
    {
        QScopedValueRollback<bool> removing(m_removingFrames, true);
        destroyFrameTools(m_frameTools.size());
    }
    handleSelectionChanges();
    updateAddRemoveState();
}

template <class Mask, class Frame> void AbstractMaskEditorT<Mask, Frame>::addNewFrame()
{
    addFrame(defaultFrame());
    for (auto const& frameTool : m_frameTools)
        frameTool->item->setSelected(false);
    if (!m_frameTools.empty())
        m_frameTools.back()->item->setSelected(true);
    scheduleApply();
}

template <class Mask, class Frame> void AbstractMaskEditorT<Mask, Frame>::removeSelected()
{
    QList<QGraphicsItem*> const selection = currentSelection();
    if (selection.isEmpty())
        return;
    auto const removed = std::stable_partition(m_frameTools.begin(), m_frameTools.end(),
        [&selection](std::unique_ptr<FrameTool> const& frameTool) { return selection.contains(frameTool->item); });
    {
        QScopedValueRollback<bool> removing(m_removingFrames, true);
        destroyFrameTools(std::size_t(removed - m_frameTools.begin()));
    }
    handleSelectionChanges();
    if (m_frameTools.empty()) {
        clear();
        done();
    } else {
        m_frameTools.back()->item->setSelected(true);
        scheduleApply();
    }
    updateAddRemoveState();
}

template <class Mask, class Frame> QList<QGraphicsItem*> AbstractMaskEditorT<Mask, Frame>::currentSelection() const
{
    // The followed scene, not the helper: a helper on its way out still empties its scene.
    if (!m_followedScene)
        return {};
    return m_followedScene->selectedItems();
}

template <class Mask, class Frame>
typename AbstractMaskEditorT<Mask, Frame>::FrameTool* AbstractMaskEditorT<Mask, Frame>::currentFrame() const
{
    QList<QGraphicsItem*> const selection = currentSelection();
    if (selection.size() != 1)
        return nullptr;
    for (auto const& frameTool : m_frameTools) {
        if (frameTool->item == selection.front())
            return frameTool.get();
    }
    return nullptr;
}

template <class Mask, class Frame> int AbstractMaskEditorT<Mask, Frame>::currentFrameIndex() const
{
    FrameTool const* current = currentFrame();
    for (std::size_t i = 0; i < m_frameTools.size(); ++i) {
        if (m_frameTools[i].get() == current)
            return int(i);
    }
    return -1;
}

template <class Mask, class Frame> void AbstractMaskEditorT<Mask, Frame>::handleSelectionChanges()
{
    if (m_removingFrames)
        return;
    FrameTool const* current = currentFrame();
    enableFrameUi(current != nullptr);
    if (current)
        loadFrameUi(current->frame);
    for (auto const& frameTool : m_frameTools) {
        frameTool->item->setHighlight(frameTool.get() == current);
        frameTool->item->update();
    }
    updateAddRemoveState();
}

template <class Mask, class Frame> void AbstractMaskEditorT<Mask, Frame>::updateAddRemoveState()
{
    Editor::Object const* object = editorObject();
    bool const editing = object && object->enabled && !object->clips.empty();
    emit canAdd(editing && frameCount() < MAX_ADDED_FRAMES);
    emit canRemove(editing && currentSelection().size() == 1);
}

template <class Mask, class Frame>
template <class Change>
void AbstractMaskEditorT<Mask, Frame>::changeCurrentFrame(Change change)
{
    FrameTool* current = currentFrame();
    if (!current)
        return;
    change(current->frame);
    if (m_loadingUi)
        return;
    loadFrameUi(current->frame);
    scheduleApply();
}

template <class Mask, class Frame>
std::unique_ptr<Types::Image const> AbstractMaskEditorT<Mask, Frame>::background(Timeline::Clip const* clip)
{
    // Left out: picture in picture, side by side and cutaway (one unique id), opacity, vertical fix.
    std::set<unsigned int> excluded {32769, 16, 60};
    std::deque<std::unique_ptr<Effect::Object const>> extra;
    // A mask not yet applied is previewed as if it were.
    if (!getCurrentEffect() && m_effectCache) {
        Serialize::Cloner cloner;
        extra.emplace_back(cloner.clone<Effect::Object>(m_effectCache.get()));
        excluded.insert(m_effectCache->id);
    }
    return requestSnapshot(clip ? clip->range : nullptr, SceneEditor::clipEditTime(clip), false, std::move(excluded),
        std::move(extra), Composition::RangeSnapshotRequest::None);
}

// A mask tool made of two forms: the panel under the player and the modes strip the host shows, whose
// square and round buttons pick a frame's shape and whose matte and blur buttons (0 and 1 in every mask's
// method numbers) its method. The frame controls follow whether a frame is current.
template <class Mask, class Frame, class PanelUi, class ModesUi>
class MaskPanelEditorT : public AbstractMaskEditorT<Mask, Frame>
{
protected:
    MaskPanelEditorT(QSet<int> const& ids, QWidget* parent)
        : PubSub::Agent("MaskPanelEditorT")
        , AbstractMaskEditorT<Mask, Frame>(ids, parent)
        , m_ui(std::make_unique<PanelUi>())
        , m_modesUi(std::make_unique<ModesUi>())
    {
        m_ui->setupUi(this);
    }

    // Sets the modes form up in `container` with its shape buttons and the matte and blur methods.
    void setupModes(QWidget* container)
    {
        m_modesWidget = container;
        m_modesUi->setupUi(container);
        m_shapeGroup = this->shapeButtons(container, m_modesUi->square, m_modesUi->round);
        m_methodGroup = new QButtonGroup(container);
        m_methodGroup->addButton(m_modesUi->matte, 0);
        m_methodGroup->addButton(m_modesUi->blur, 1);
    }

    // Both forms in the current language; for retranslate(), in the tool's .cpp where the forms are known.
    void retranslateForms()
    {
        m_ui->retranslateUi(this);
        if (m_modesWidget)
            m_modesUi->retranslateUi(m_modesWidget);
    }

    void enableFrameUi(bool enable) override { this->enableWidgets(m_frameWidgets, enable); }

    std::unique_ptr<PanelUi> m_ui;
    std::unique_ptr<ModesUi> m_modesUi;
    QPointer<QWidget> m_modesWidget;
    QList<QPointer<QWidget>> m_frameWidgets;
    QButtonGroup* m_shapeGroup = nullptr;
    QButtonGroup* m_methodGroup = nullptr;
};
