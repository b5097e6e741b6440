#pragma once

#include "Timeline/Details/ClipViewBase.h"

#include <QStringList>
#include <QWidget>

class QListWidget;

// What has been done to one clip (its effects, a changed speed, stabilization, volume normalization,
// reversed playback), as texts and as a small popup list at the mouse.
class ClipAdjustmentsEditor : public QWidget, public Timeline::Details::ClipViewBase
{
    Q_OBJECT

public:
    // Empty when nothing is applied, or for no clip.
    static QStringList adjustments(Timeline::Clip const* clip);
    // Opens a popup of its own for the clip at a global position; it deletes itself when closed.
    static ClipAdjustmentsEditor* showAdjustments(Timeline::Clip const* clip, QPoint position);

    explicit ClipAdjustmentsEditor(Timeline::Clip const* clip);
    ~ClipAdjustmentsEditor() override;

    QListWidget* list() const { return m_list; }

protected:
    void changeEvent(QEvent* event) override;
    using Timeline::Details::ClipViewBase::clipRemoved;
    void clipRemoved(Timeline::Clip const* clip) override;

private:
    void fillList();

    Timeline::Clip const* m_clip;
    QListWidget* m_list;
};
