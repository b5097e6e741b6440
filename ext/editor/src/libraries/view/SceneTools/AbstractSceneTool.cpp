#include "SceneTools/AbstractSceneTool.h"

#include "SceneTools/NativeAudioFiltrator.h"

#include "Composition/Object.h"
#include "EditPlaybackTracker.h"
#include "Editor/Engine.h"
#include "Editor/Object.h"
#include "Effect/Object.h"
#include "Media/File.h"
#include "Media/Video.h"
#include "ModelEditor.h"
#include "SceneEditor.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"
#include "Tools/TakenEffects.h"

#include <libVQtUtil/ExclusiveService.h>

#include <QAction>

#include <algorithm>
#include <utility>
#include <vector>

AbstractSceneTool::ApplyLock::ApplyLock(AbstractSceneTool& tool)
    : m_tool(&tool)
{
    if (m_tool->m_applyDepth++ == 0)
        m_tool->m_applyLocked = true;
}

AbstractSceneTool::ApplyLock::ApplyLock(ApplyLock&& other) noexcept
    : m_tool(std::exchange(other.m_tool, nullptr))
{ }

AbstractSceneTool::ApplyLock::~ApplyLock()
{
    if (m_tool && --m_tool->m_applyDepth == 0)
        m_tool->m_applyLocked = false;
}

AbstractSceneTool::AbstractSceneTool(QWidget* parent)
    : PubSub::Agent("AbstractSceneTool")
    , ToolPanel(parent)
    , m_editor(std::make_unique<ModelEditor>(
          [this](ClipSet const& clips, Timeline::Object const*) { return canAccept(clips); }, NativeAudioFiltrator()))
    , m_sceneEditor(std::make_unique<SceneEditor>(*m_editor, m_editor->editorObject()))
    , m_playbackTracker(std::make_unique<EditPlaybackTracker>(
          m_sceneEditor->sceneClient(), m_sceneEditor.get(), m_editor->editorObject()))
{
    setEditorEnabled(false);

    auto const refreshBackground = [this] {
        if (m_sceneEditor->backgroundPreviewEnabled())
            m_sceneEditor->scheduleBackground();
    };
    connect(m_playbackTracker.get(), &EditPlaybackTracker::editPositionChanged, this, refreshBackground);
    connect(m_playbackTracker.get(), &EditPlaybackTracker::playbackAvailable, this, refreshBackground);
    connect(m_sceneEditor.get(), &AbstractEditor::load, this, [this] {
        if (m_persistentScene)
            m_sceneEditor->sceneClient()->use();
        load();
    });
    connect(m_sceneEditor.get(), &AbstractEditor::apply, this, [this] { apply(); });
    connect(m_sceneEditor.get(), &AbstractEditor::reset, this, [this] { reset(); });
    connect(m_editor.get(), &ModelEditor::editorChanged, this, &ToolPanel::stateChanged);
    // The previous record is a copy that lives only while the signal is emitted.
    connect(
        m_editor.get(), &ModelEditor::editorChanged, this, &AbstractSceneTool::onEditorChanged, Qt::DirectConnection);
    connect(m_editor.get(), &ModelEditor::editorChanged, this, &AbstractSceneTool::editorChanged);
    connect(m_sceneEditor->sceneClient(), &ExclusiveClient::intercepted, this, [this] {
        if (m_persistentScene)
            setEditorEnabled(false);
        emit sceneReleased();
    });
    connect(m_sceneEditor.get(), &SceneEditor::sceneBecomeUnavailable, this, [this] {
        if (m_sceneEditor->sceneClient()->isInUse() && m_persistentScene)
            setEditorEnabled(false);
        emit sceneReleased();
    });
    connect(activityAction(), &QAction::toggled, this, &AbstractSceneTool::setEditorEnabled);
}

AbstractSceneTool::~AbstractSceneTool()
{
    // The tool's own operations are gone by now; removing the record must not reach them.
    disconnect(m_editor.get(), nullptr, this, nullptr);
    disconnect(m_sceneEditor.get(), nullptr, this, nullptr);
    disconnect(m_sceneEditor->sceneClient(), nullptr, this, nullptr);
    m_playbackTracker.reset();
    m_sceneEditor.reset();
    m_editor.reset();
}

Editor::Object const* AbstractSceneTool::editorObject() const
{
    return m_editor->editorObject();
}

ExclusiveClient* AbstractSceneTool::sceneClient() const
{
    return m_sceneEditor->sceneClient();
}

SceneHelper* AbstractSceneTool::sceneHelper() const
{
    return m_sceneEditor->sceneHelper();
}

Message::View<Timeline::Clip>* AbstractSceneTool::clipAgent() const
{
    Editor::Object const* object = editorObject();
    if (!object->engine)
        return nullptr;
    Timeline::View* agent = object->engine->agent(object);
    return agent ? static_cast<Message::View<Timeline::Clip>*>(agent) : nullptr;
}

Timeline::Clip const* AbstractSceneTool::currentClip() const
{
    Editor::Object const* object = editorObject();
    if (object->clips.empty() || !object->timeline)
        return nullptr;
    Timeline::Clip const* clip = *object->clips.begin();
    return object->timeline->clips.count(clip) ? clip : nullptr;
}

void AbstractSceneTool::editClip(Timeline::Clip const* clip)
{
    auto chain = m_editor->change(editorObject());
    chain->clips = {clip};
}

void AbstractSceneTool::enablePersistentScene(bool enable)
{
    m_persistentScene = enable;
}

void AbstractSceneTool::setTimeline(Timeline::Object const* timeline)
{
    m_sceneEditor->setVideo(timeline);
    if (editorObject()->timeline == timeline)
        return;
    auto chain = m_editor->change(editorObject());
    chain->timeline = timeline;
}

void AbstractSceneTool::setEditorEnabled(bool enabled)
{
    if (editorObject()->enabled == enabled)
        return;
    auto chain = m_editor->change(editorObject());
    chain->enabled = enabled;
}

Timeline::Clip const* AbstractSceneTool::soleTimelineClip(ClipSet const& clips, bool enabledOnly) const
{
    Timeline::Object const* timeline = editorObject()->timeline;
    if (!timeline || clips.size() != 1)
        return nullptr;
    Timeline::Clip const* clip = *clips.begin();
    if (!clip || !timeline->clips.count(clip))
        return nullptr;
    if (enabledOnly && (!clip->enabled || timeline->isDisabledByTrack(clip)))
        return nullptr;
    return clip;
}

bool AbstractSceneTool::showsPicture(Timeline::Clip const& clip)
{
    return clip.type == Timeline::Clip::VideoClip && clip.file && clip.file->composition
        && clip.file->composition->video;
}

std::unique_ptr<Types::Image> AbstractSceneTool::currentClipPicture(std::set<uint32_t> const& keptEffectIds)
{
    Timeline::Clip const* clip = currentClip();
    if (!sceneClient()->isInUse() || !clip)
        return nullptr;
    std::set<unsigned int> excluded;
    for (Effect::Object const* effect : clip->effects) {
        if (effect && !keptEffectIds.count(effect->id))
            excluded.insert(unsigned(effect->uniqueId));
    }
    std::unique_ptr<Types::Image> image = requestSnapshot(clip->range, SceneEditor::clipEditTime(clip), false,
        std::move(excluded), {}, Composition::RangeSnapshotRequest::None);
    if (!image || image->isNull())
        return nullptr;
    return image;
}

void AbstractSceneTool::setPictureItemBackground(
    std::function<bool()> updatePicture, std::function<QSizeF()> sceneSize)
{
    sceneEditor().setBackgroundDelegate(
        [this, updatePicture = std::move(updatePicture), sceneSize = std::move(sceneSize)](
            Timeline::Clip const*, long long) -> std::unique_ptr<Types::Image const> {
            if (!updatePicture())
                return nullptr;
            QSizeF const scene = sceneSize();
            QSize size(int(scene.width()), int(scene.height()));
            auto const& videos = sceneEditor().Media::View<Media::Video>::knownObjects();
            if (!videos.empty())
                size = QSize(videos.begin()->first->width, videos.begin()->first->height);
            auto image = std::make_unique<Types::Image>(size.expandedTo(QSize(1, 1)));
            image->fill(Qt::transparent);
            return image;
        });
}

void AbstractSceneTool::done()
{
    setEditorEnabled(false);
}

void AbstractSceneTool::doneApply()
{
    scheduleApply();
    setEditorEnabled(false);
}

void AbstractSceneTool::scheduleApply()
{
    if (m_applyLocked)
        return;
    Editor::Object const* object = editorObject();
    if (object->engine)
        object->engine->scheduleApply(object);
}

void AbstractSceneTool::onEditorChanged(Editor::Object const* current, Editor::Object const* previous)
{
    setEnabled(!editorObject()->clips.empty());
    if (!current)
        return;
    if (current->enabled && !current->clips.empty())
        return;
    bool const wasEditing = previous && previous->enabled && !previous->clips.empty();
    if (wasEditing)
        m_sceneEditor->sceneClient()->finalize();
    if (!current->enabled && previous && previous->enabled)
        emit completed();
}

AbstractSceneEffectTool::AbstractSceneEffectTool(QSet<int> effectIds, QWidget* parent)
    : PubSub::Agent("AbstractSceneEffectTool")
    , AbstractSceneTool(parent)
    , m_effectIds(std::move(effectIds))
{ }

AbstractSceneEffectTool::~AbstractSceneEffectTool() = default;

Effect::Object const* AbstractSceneEffectTool::getCurrentEffect() const
{
    Timeline::Clip const* clip = currentClip();
    if (!clip)
        return nullptr;
    for (Effect::Object const* effect : clip->effects) {
        if (effect && m_effectIds.contains(static_cast<int>(effect->id)))
            return effect;
    }
    return nullptr;
}

bool AbstractSceneEffectTool::isApplied() const
{
    return getCurrentEffect() != nullptr;
}

bool AbstractSceneEffectTool::canAccept(ClipSet const& clips) const
{
    Timeline::Clip const* clip = soleTimelineClip(clips);
    return clip && showsPicture(*clip);
}

void AbstractSceneEffectTool::clear()
{
    Timeline::Clip const* clip = currentClip();
    Message::View<Timeline::Clip>* agent = clipAgent();
    if (!clip || !agent)
        return;
    std::vector<Effect::Object const*> managed;
    for (Effect::Object const* effect : clip->effects) {
        if (effect && m_effectIds.contains(static_cast<int>(effect->id)))
            managed.push_back(effect);
    }
    if (managed.empty())
        return;
    {
        auto chain = agent->change(clip);
        for (Effect::Object const* effect : managed)
            chain->removeEffect(effect);
    }
    deleteTakenEffects(clip, managed);
}
