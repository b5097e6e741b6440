#pragma once

#include <QColor>
#include <QPointer>
#include <QToolButton>

namespace Vorlix::Gui {

// A button that shows a colour and picks a new one from the pixels of a target widget: a click on the
// button (or startPicking()) grabs the mouse; moving over the target reports the colour under the mouse
// (colorHovered), a left click on the target takes it (colorPicked, then colorChanged when it differs),
// Escape, a right click or a second click on the button cancel. The colour is read from what the target
// paints (QWidget::grab), not from the screen.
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
    // Without a visible target nothing happens.
    void startPicking();
    // Ends picking without taking a colour.
    void stopPicking();

signals:
    void colorChanged(QColor color);
    // The colour taken by a left click on the target; picking has ended.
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
    QColor colorAtGlobal(QPoint const& globalPos) const;

    QPointer<QWidget> m_target;
    QColor m_color = Qt::black;
    bool m_picking = false;
};

} // namespace Vorlix::Gui
