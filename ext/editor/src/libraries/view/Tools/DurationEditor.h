#pragma once

#include "Tools/AbstractPropertyEditor.h"

#include <QTime>

class QTimeEdit;

// The length of still pictures on the timeline.
class DurationEditor : public AbstractPropertyEditor
{
    Q_OBJECT
public:
    DurationEditor(QTimeEdit* edit, Editor::Object const* editor, QObject* parent);

    void load() override;
    void apply() override;
    void reset() override;
    void setClips(ClipSet const& clips) override;
    bool validateCache() const override;

private:
    QTimeEdit* m_edit;
    QTime m_shown;
};
