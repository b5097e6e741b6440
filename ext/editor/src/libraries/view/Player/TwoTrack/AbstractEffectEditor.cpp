#include "Player/TwoTrack/AbstractEffectEditor.h"

#include "SceneHelper.h"

AbstractEffectEditor::AbstractEffectEditor(ExclusiveClient* sceneClient, QObject* parent)
    : QObject(parent)
    , m_sceneClient(sceneClient)
{ }

AbstractEffectEditor::~AbstractEffectEditor() = default;

SceneHelper* AbstractEffectEditor::sceneHelper() const
{
    return m_sceneHelper;
}

void AbstractEffectEditor::setSceneHelper(SceneHelper* helper)
{
    m_sceneHelper = helper;
}

void AbstractEffectEditor::updatePixmap()
{ }

QWidget* AbstractEffectEditor::panel() const
{
    return nullptr;
}

void AbstractEffectEditor::sendChanged()
{
    if (!isLocked())
        emit changed(this);
}
