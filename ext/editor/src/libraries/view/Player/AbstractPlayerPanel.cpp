#include "Player/AbstractPlayerPanel.h"

#include "SceneTools/NativeAudioFiltrator.h"

#include "EditPlaybackTracker.h"
#include "Editor/Engine.h"
#include "Editor/Object.h"
#include "ModelEditor.h"
#include "PlayerEditor.h"
#include "SceneEditor.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"

#include <libVQtUtil/ExclusiveService.h>

namespace {

bool isActive(Editor::Object const* object)
{
    return object && object->enabled && !object->clips.empty();
}

} // namespace

AbstractPlayerPanel::AbstractPlayerPanel(QWidget* parent)
    : QWidget(parent)
    , m_editor(std::make_unique<ModelEditor>(
          [this](ModelEditor::ClipSet const& clips, Timeline::Object const*) {
              return !m_closing && clips.size() == 1 && canAccept(*clips.begin());
          },
          NativeAudioFiltrator()))
    , m_sceneEditor(std::make_unique<SceneEditor>(*m_editor, m_editor->editorObject()))
    , m_playerEditor(
          std::make_unique<PlayerEditor>(*m_sceneEditor, m_editor->editorObject(), m_sceneEditor->sceneClient()))
    , m_playbackTracker(std::make_unique<EditPlaybackTracker>(
          m_playerEditor->playerClient(), m_playerEditor.get(), m_editor->editorObject()))
{
    setEditorEnabled(false);

    connect(m_playbackTracker.get(), &EditPlaybackTracker::editPositionChanged, m_sceneEditor.get(),
        &SceneEditor::scheduleBackground);
    connect(m_playbackTracker.get(), &EditPlaybackTracker::playbackAvailable, m_sceneEditor.get(),
        &SceneEditor::scheduleBackground);
    connect(m_playerEditor.get(), &AbstractEditor::load, this, [this] {
        m_playerEditor->playerClient()->use();
        load();
    });
    connect(m_playerEditor.get(), &AbstractEditor::apply, this, [this] { apply(); });
    connect(m_playerEditor.get(), &AbstractEditor::reset, this, [this] { reset(); });
    connect(m_playerEditor->playerClient(), &ExclusiveClient::released, this, [this] {
        if (editor()->enabled)
            setEditorEnabled(false);
    });
    // The previous record is a copy that lives only while the signal is emitted.
    connect(
        m_editor.get(), &ModelEditor::editorChanged, this, &AbstractPlayerPanel::onEditorChanged, Qt::DirectConnection);
    connect(m_sceneEditor.get(), &SceneEditor::sceneBecomeUnavailable, this, &AbstractPlayerPanel::done);
}

AbstractPlayerPanel::~AbstractPlayerPanel()
{
    // The subclass's operations are gone by now; removing the record must not reach them.
    m_closing = true;
    disconnect(m_editor.get(), nullptr, this, nullptr);
    disconnect(m_playerEditor.get(), nullptr, this, nullptr);
    disconnect(m_playerEditor->playerClient(), nullptr, this, nullptr);
    disconnect(m_sceneEditor.get(), nullptr, this, nullptr);
    m_playbackTracker.reset();
    m_playerEditor.reset();
    m_sceneEditor.reset();
    m_editor.reset();
}

void AbstractPlayerPanel::edit(Timeline::Clip const* clip)
{
    {
        auto chain = m_editor->change(editor());
        chain->clips = {clip};
    }
    if (!editor()->clips.empty())
        setEditorEnabled(true);
}

Editor::Object const* AbstractPlayerPanel::editor() const
{
    return m_editor->editorObject();
}

Timeline::View* AbstractPlayerPanel::agent() const
{
    Editor::Object const* object = editor();
    return object && object->engine ? object->engine->agent(object) : nullptr;
}

Message::View<Timeline::Clip>* AbstractPlayerPanel::clipAgent() const
{
    Timeline::View* view = agent();
    return view ? static_cast<Message::View<Timeline::Clip>*>(view) : nullptr;
}

Timeline::Clip const* AbstractPlayerPanel::currentClip() const
{
    Editor::Object const* object = editor();
    return object && !object->clips.empty() ? *object->clips.begin() : nullptr;
}

void AbstractPlayerPanel::scheduleApply()
{
    Editor::Object const* object = editor();
    if (object->engine)
        object->engine->scheduleApply(object);
}

void AbstractPlayerPanel::done()
{
    m_playerEditor->playerClient()->finalize();
}

void AbstractPlayerPanel::setEditorEnabled(bool enabled)
{
    if (editor()->enabled == enabled)
        return;
    auto chain = m_editor->change(editor());
    chain->enabled = enabled;
}

void AbstractPlayerPanel::onEditorChanged(Editor::Object const* current, Editor::Object const* previous)
{
    bool const nowActive = isActive(current);
    bool const wasActive = isActive(previous);
    if (nowActive && !wasActive) {
        emit editStarted();
    } else if (nowActive && wasActive) {
        // Sets are ordered: equal sets hold the same clips in the same order.
        if (current->clips != previous->clips)
            emit editRestarted();
    } else if (!nowActive && wasActive) {
        m_playerEditor->playerClient()->finalize();
        emit editFinished();
    }
}
