#pragma once

#include "Utility/RecursiveBoolLock.h"

#include <QObject>
#include <QPointer>

class ExclusiveClient;
class QWidget;
class SceneHelper;

namespace Effect {
class Object;
}
namespace Timeline {
class Clip;
}

// Edits one of the effects that combine an overlay clip with the main video. The hosting panel
// loads it with the clip and its effect, shows its settings widget and, on changed(), stores a new
// effect into the clip. The editor is itself the change lock: while it is held, sendChanged() is
// silent.
class AbstractEffectEditor : public QObject, public Vorlix::RecursiveBoolLock
{
    Q_OBJECT
public:
    // `sceneClient`: the client of the editing scene, null for editors that draw nothing there.
    explicit AbstractEffectEditor(ExclusiveClient* sceneClient, QObject* parent = nullptr);
    ~AbstractEffectEditor() override;

    SceneHelper* sceneHelper() const;
    void setSceneHelper(SceneHelper* helper);
    ExclusiveClient* sceneClient() const { return m_sceneClient; }

public slots:
    virtual void retranslate() = 0;
    // Shows `effect` (null: a default one) for the clip; an effect of another kind is ignored.
    virtual void load(Timeline::Clip const* clip, Effect::Object const* effect) = 0;
    // A new effect from the controls; the caller owns it.
    virtual Effect::Object* store() = 0;
    // Forgets the edited state.
    virtual void reset() = 0;
    virtual void updatePixmap();
    // The settings widget; null when the editor has none.
    virtual QWidget* panel() const;

    void sendChanged();

signals:
    void changed(AbstractEffectEditor* editor);

private:
    QPointer<SceneHelper> m_sceneHelper;
    ExclusiveClient* m_sceneClient;
};
