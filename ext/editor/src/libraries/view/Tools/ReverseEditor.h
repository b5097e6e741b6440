#pragma once

#include "Tools/AbstractPropertyEditor.h"

class QCheckBox;

// Whether the clips play backwards; a video clip and its linked sound turn together.
class ReverseEditor : public AbstractPropertyEditor
{
    Q_OBJECT
public:
    ReverseEditor(QCheckBox* box, Editor::Object const* editor, QObject* parent);

    void load() override;
    void apply() override;
    void reset() override;
    void setClips(ClipSet const& clips) override;
    // Nothing is remembered: every load reads the clips again.
    bool validateCache() const override { return false; }

private:
    QCheckBox* m_box;
};
