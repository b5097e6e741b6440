#include "Tools/StabilizeControlEditor.h"

#include "ui_StabilizeControlPanel.h"

#include "Editor/Object.h"
#include "Media/File.h"
#include "SceneTools/NativeAudioFiltrator.h"
#include "Stabilization/Object.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"

namespace {

// The clip plays the stabilized file.
bool isStabilized(Timeline::Clip const* clip)
{
    if (!clip || !clip->stabilization || !clip->file || !clip->file->path)
        return false;
    Types::String const* stabilized = clip->stabilization->pathStabilized;
    return stabilized && *stabilized == *clip->file->path;
}

} // namespace

StabilizeControlEditor::StabilizeControlEditor(QWidget* parent)
    : PubSub::Agent("StabilizeControlEditor")
    , AbstractTimelineTool(parent, NativeAudioFiltrator(), OnActivity)
    , m_ui(std::make_unique<Ui_StabilizeControlPanel>())
{
    m_ui->setupUi(this);
    connect(m_ui->applyButton, &QPushButton::clicked, this, &StabilizeControlEditor::scheduleApply);
}

StabilizeControlEditor::~StabilizeControlEditor() = default;

Timeline::Clip const* StabilizeControlEditor::currentClip() const
{
    Editor::Object const* object = editor();
    if (!object || object->clips.empty() || !object->timeline)
        return nullptr;
    Timeline::Clip const* clip = *object->clips.begin();
    return object->timeline->clips.count(clip) ? clip : nullptr;
}

void StabilizeControlEditor::apply()
{
    if (Timeline::Clip const* clip = currentClip())
        publish(Timeline::ClipStabilizeRequest(clip, true));
}

void StabilizeControlEditor::clear()
{
    if (Timeline::Clip const* clip = currentClip())
        publish(Timeline::ClipStabilizeRequest(clip, false));
}

bool StabilizeControlEditor::isApplied() const
{
    bool const stabilized = isStabilized(currentClip());
    if (stabilized) {
        m_ui->applyButton->setText(tr("Edit"));
        m_ui->label->setText(tr("Your video was stabilized"));
    } else {
        m_ui->applyButton->setText(tr("Start"));
        m_ui->label->setText(
            tr("Stabilization will take some time.\nYou will see a new icon on your video once it is stabilized."));
    }
    return stabilized;
}

bool StabilizeControlEditor::canAccept(ClipSet const& clips) const
{
    Timeline::Object const* timeline = editor()->timeline;
    if (!timeline || clips.size() != 1)
        return false;
    Timeline::Clip const* clip = *clips.begin();
    return timeline->clips.count(clip) && clip->type == Timeline::Clip::VideoClip && !clip->unlimitedDuration
        && !clip->broken;
}

void StabilizeControlEditor::retranslate()
{
    m_ui->retranslateUi(this);
    isApplied();
}
