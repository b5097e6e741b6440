#pragma once

#include "Timeline/Details/ClipViewBase.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QListWidget;
class Ui_ClipAdjustmentsEditor;

// What has been done to one clip (its effects, a changed speed, stabilization, volume normalization,
// reversed playback), as texts and as a small popup list at the mouse from which each can be taken back.
class ClipAdjustmentsEditor : public QWidget, public Timeline::Details::ClipViewBase
{
    Q_OBJECT

public:
    struct AdjustmentData
    {
        int type = 0; // 0 effect, 1 speed, 2 stabilization, 3 normalization, 4 reversed
        QString text;
        // Takes the adjustment back, given the clip and its edited copy; empty in a list made for display.
        std::function<void(Timeline::Clip const*, Timeline::Clip*)> remover;
    };

    // In display order; empty for no clip.
    static QList<AdjustmentData> adjustmentList(Timeline::Clip const* clip, bool withRemovers);
    // The texts of the list above. Empty when nothing is applied, or for no clip.
    static QStringList adjustments(Timeline::Clip const* clip);
    // Opens a popup of its own for the clip at a global position; it deletes itself when closed.
    static ClipAdjustmentsEditor* showAdjustments(Timeline::Clip const* clip, QPoint position);

    explicit ClipAdjustmentsEditor(Timeline::Clip const* clip);
    ~ClipAdjustmentsEditor() override;

    QListWidget* list() const;

public slots:
    void onSelectionChanged();
    // Takes back every selected adjustment: the clip's own ones in one change of the clip.
    void removeSelected();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    using Timeline::Details::ClipViewBase::clipRemoved;
    void clipRemoved(Timeline::Clip const* clip) override;

private:
    void fillList();

    std::unique_ptr<Ui_ClipAdjustmentsEditor> m_ui;
    Timeline::Clip const* m_clip;
    QList<AdjustmentData> m_adjustments;
};
