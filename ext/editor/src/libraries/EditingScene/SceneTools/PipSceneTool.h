#pragma once

#include <QObject>
#include <QPointer>
#include <QTransform>

class GroupDecoration;
class MovableItem;
class RotationTool;
class SceneHelper;

// Edits where one item lies over the whole frame: its position and size and, in the rotating
// mode, its rotation, with the handles of a decoration.
//
// The placement is the transform the media layer's move and picture in picture consume: it maps
// the item's content rectangle, as the unit square (0, 0)-(1, 1), into the scene rectangle as the
// unit square, in QTransform's row-vector convention. Half size in the upper left quarter is
// QTransform::fromScale(0.5, 0.5); the identity covers the whole scene.
class PipSceneTool : public QObject
{
    Q_OBJECT
public:
    // Rotating: a rotation handle besides the corner and edge handles. Scaling: no rotation.
    // An int underneath: any other value is a mode without a rotation handle.
    enum Mode : int { Rotating = 0, Scaling = 1 };
    Q_ENUM(Mode)

    explicit PipSceneTool(PipSceneTool::Mode mode, QObject* parent = nullptr);
    ~PipSceneTool() override;

    Mode mode() const { return m_mode; }

    // Puts the item on the scene through the helper, which owns it from then on (reset and the
    // destructor dispose of it), placed by `placement`. A previous load is reset first.
    void load(SceneHelper* helper, MovableItem* item, QTransform const& placement);
    // Takes the decoration and the item off the scene and deletes them later.
    void reset();

    // The edited placement; the identity before a load and after a reset. While the item or the
    // scene has no area (or the item is scaled flat), the placement given to the last load.
    QTransform transform() const;
    // The rotation handle's angle in degrees; 0 without one.
    double angle() const;

    // What a load put on the scene; null before a load and after a reset.
    GroupDecoration* decoration() const;
    MovableItem* item() const;

public slots:
    // Turns the item to `degrees` about its middle; ignored without a rotation handle.
    void setAngle(double degrees);

signals:
    // The user moved, scaled or turned the item.
    void changed();
    void angleChanged();

private:
    Mode m_mode;
    // Guarded: the scene and its items may go first, with the helper.
    QPointer<SceneHelper> m_helper;
    QPointer<MovableItem> m_item;
    QPointer<GroupDecoration> m_decoration;
    QPointer<RotationTool> m_rotation;
    QTransform m_loaded;
};
