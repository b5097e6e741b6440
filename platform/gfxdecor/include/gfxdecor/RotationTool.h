#pragma once

#include <gfxdecor/AbstractTool.h>

#include <QTransform>
#include <QVector>

// One handle above the middle of the frame's top edge; dragging it turns the decorated items about the
// centre of the decoration's frame.
class RotationTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit RotationTool(QObject* parent);
    ~RotationTool() override;

    // The rotation of the (first) decorated item in the scene, in degrees (-180, 180]; 0 without items.
    double angle() const;

public slots:
    // Turns the decorated items about the frame's centre so that angle() becomes `degrees`. No signal.
    void setAngle(double degrees);

signals:
    // The user turned the items; carries the new angle.
    void angleChanged(double degrees);

protected:
    void createHandles() override;
    void layoutHandles() override;
    void dragStarted(int index, QPointF const& scenePos) override;
    bool dragMoved(int index, QPointF const& scenePos) override;

private:
    QPointF m_centre;
    double m_startMouseAngle = 0;
    double m_startAngle = 0;
};
