#pragma once

#include <QColor>
#include <QGraphicsView>
#include <QPen>
#include <QPixmap>
#include <QPointer>

#include "SceneHelper.h"

class EditorStylingObject;

// The player's editing scene on screen, fitted with a margin around the frame; in edit mode while a
// scene tool holds the scene. It tells the helper its scale so that handles keep their screen size,
// and styles the decorations from its own style properties.
class PlayerSceneView : public QGraphicsView
{
    Q_OBJECT
    Q_PROPERTY(double padding READ padding WRITE setPadding)
    Q_PROPERTY(QColor paddingColor READ paddingColor WRITE setPaddingColor)
    Q_PROPERTY(QColor shadingColor READ shadingColor WRITE setShadingColor)
    Q_PROPERTY(int handleSize READ handleSize WRITE setHandleSize)
    Q_PROPERTY(QColor frameBaseColor READ frameBaseColor WRITE setFrameBaseColor)
    Q_PROPERTY(QColor frameStrokeColor READ frameStrokeColor WRITE setFrameStrokeColor)
    Q_PROPERTY(QColor frameStrokeColorSelected READ frameStrokeColorSelected WRITE setFrameStrokeColorSelected)

public:
    explicit PlayerSceneView(QWidget* parent = nullptr);
    ~PlayerSceneView() override;

    void setSceneHelper(SceneHelper* helper);
    SceneHelper* sceneHelper() const { return m_helper; }
    bool editMode() const { return m_editMode; }
    void setEditMode(bool mode);
    bool isEditInProgress() const;
    QPixmap background() const { return m_background; }

    double padding() const { return m_padding; }
    void setPadding(double padding);
    QColor paddingColor() const { return m_paddingPen.color(); }
    void setPaddingColor(QColor const& colour);
    QColor shadingColor() const { return m_shadingColor; }
    void setShadingColor(QColor const& colour) { m_shadingColor = colour; }
    int handleSize() const { return m_handleSize; }
    void setHandleSize(int size) { m_handleSize = size; }
    QColor frameBaseColor() const { return m_frameBaseColor; }
    void setFrameBaseColor(QColor const& colour) { m_frameBaseColor = colour; }
    QColor frameStrokeColor() const { return m_frameStrokeColor; }
    void setFrameStrokeColor(QColor const& colour) { m_frameStrokeColor = colour; }
    QColor frameStrokeColorSelected() const { return m_frameStrokeColorSelected; }
    void setFrameStrokeColorSelected(QColor const& colour) { m_frameStrokeColorSelected = colour; }

signals:
    void editModeChanged(bool mode);

public slots:
    void updateView();
    void setBackground(QPixmap background);
    void updateBackground();
    void onSceneClientChanged(QObject* client);
    void onSceneRectChanged(QRectF rect);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void drawBackground(QPainter* painter, QRectF const& rect) override;

private:
    QPointer<SceneHelper> m_helper;
    QPixmap m_background;
    bool m_editMode = false;
    double m_padding = 0;
    QPen m_paddingPen;
    QColor m_shadingColor;
    int m_handleSize = 0;
    QColor m_frameBaseColor;
    QColor m_frameStrokeColor;
    QColor m_frameStrokeColorSelected;
    // Handed to the helper, which only refers to it; replaced on the next helper.
    QPointer<EditorStylingObject> m_styling;
};
