#pragma once

#include "AbstractEditor.h"

namespace Editor {
class Object;
}

// An editor stacked on another: it follows the signals of the editor below, does its own work and
// then emits the same signal, so that a panel connected to the top of the stack hears of it after
// every editor below has prepared. Owned by the panel that builds the stack; it has no Qt parent.
class ChainedEditor : public AbstractEditor
{
    Q_OBJECT
public:
    ChainedEditor(AbstractEditor& parent, Editor::Object const* object);
    ~ChainedEditor() override;

    AbstractEditor& parentEditor() const { return *m_parent; }
    Editor::Object const* editorObject() const { return m_object; }

public slots:
    virtual void onLoad();
    virtual void onApply();
    virtual void onReset();

private:
    AbstractEditor* m_parent;
    Editor::Object const* m_object;
};
