#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QToolButton>

namespace Vorlix::Gui {

// A button that shows a colour and picks a new one from the pixels of a target widget: a click on the
// button (or startPicking()) grabs the mouse; moving over the target reports the colour under the mouse
// (colorHovered); a left click on the target ends picking and takes the colour under it; Escape, a right
// click or a click outside the target (also on the button) end picking without a colour. The colour is
// read from what the target paints (QWidget::grab, at device pixels), not from the screen. While picking,
// the button carries the dynamic property "picking" = true.
class WidgetColorPickerButton : public QToolButton
{
    Q_OBJECT
public:
    explicit WidgetColorPickerButton(QWidget* parent = nullptr);
    ~WidgetColorPickerButton() override;

    void setTargetWidget(QWidget* target);
    QWidget* targetWidget() const;

    QColor color() const;
    bool isPicking() const;

    // The colour of the target's pixel under `targetPos` (target coordinates); invalid outside it.
    QColor colorAt(QPoint const& targetPos) const;

public slots:
    // Emits colorChanged when the colour differs.
    void setColor(QColor const& color);
    // Without a target nothing happens.
    void startPicking();
    // Ends picking without taking a colour.
    void stopPicking();

signals:
    void colorChanged(QColor color);
    // The colour taken by a left click on the target; it comes after the end of picking (pickingStopped,
    // pickingFinished) and after colorChanged.
    void colorPicked(QColor color);
    // The colour under the mouse while picking.
    void colorHovered(QColor color);
    void pickingStarted();
    // Picking ended, by a pick or a cancel; pickingFinished comes right after, for the same end.
    void pickingStopped();
    void pickingFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void finishPicking();
    bool isInTarget(QObject* object) const;
    QColor colorAtGlobal(QPoint const& globalPos, bool fresh);

    QImage m_snapshot;
    QElapsedTimer m_snapshotAge;
    bool m_eatRelease = false;
    bool m_grabbing = false;

    QPointer<QWidget> m_target;
    QColor m_color = Qt::black;
    bool m_picking = false;
};

} // namespace Vorlix::Gui
