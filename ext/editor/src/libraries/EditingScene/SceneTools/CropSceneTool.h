#pragma once

#include <QObject>
#include <QPointer>
#include <QTransform>

class GroupDecoration;
class MovableItem;
class SceneHelper;

// Edits a crop over a picture on the editing scene: the picture item stays in place (turned by the
// crop's angle) and the frame item over it is moved and scaled with the handles of a decoration.
//
// The crop is the transform `Effect::Crop` and a clip's crop envelope keep, in QTransform's
// row-vector convention: the zoom applied to the picture. It works in the picture's centred
// coordinates (-0.5..0.5 across its content rectangle, origin in the middle) and maps the part of
// the picture that is kept onto the whole output. So a frame over the left half is
// QTransform(2, 0, 0, 1, 0.5, 0), one over the centre half QTransform::fromScale(2, 2), and a
// picture turned by a degrees gives a crop turned by a degrees (in the picture's pixels).
class CropSceneTool : public QObject
{
    Q_OBJECT
public:
    // FreeAspect: edge and corner handles. KeepAspect: corner handles that keep the proportions.
    // Any other value (the type is an int underneath): no handles.
    enum AspectMode : int { FreeAspect = 0, KeepAspect = 1 };
    Q_ENUM(AspectMode)

    explicit CropSceneTool(CropSceneTool::AspectMode mode, QObject* parent = nullptr);
    ~CropSceneTool() override;

    AspectMode aspectMode() const { return m_mode; }

    // Puts both items on the scene through the helper, which owns them from then on (reset and the
    // destructor dispose of them); the frame is placed by the crop and the picture turned by its
    // angle. A previous load is reset first.
    void load(SceneHelper* helper, MovableItem* image, MovableItem* frame, QTransform const& crop);
    // Takes the decoration and both items off the scene and deletes them later.
    void reset();

    // The edited crop; the identity before a load and after a reset. While the frame or the picture
    // has no area (or is scaled flat), the crop given to the last load.
    QTransform transform() const;
    // The picture's rotation on the scene, in degrees (-180, 180].
    double angle() const;

    // What a load put on the scene; null before a load and after a reset.
    GroupDecoration* decoration() const;
    MovableItem* imageItem() const;
    MovableItem* frameItem() const;

public slots:
    // Turns the picture about its middle by `degrees` (replacing its transformation).
    void setAngle(double degrees);

signals:
    // The user moved or scaled the frame, or the angle was set.
    void changed();

private:
    AspectMode m_mode;
    // Guarded: the scene and its items may go first, with the helper.
    QPointer<SceneHelper> m_helper;
    QPointer<GroupDecoration> m_decoration;
    QPointer<MovableItem> m_image;
    QPointer<MovableItem> m_frame;
    QTransform m_loaded;
};
