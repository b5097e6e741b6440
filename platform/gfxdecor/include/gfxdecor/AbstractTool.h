#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>

class QGraphicsItem;
class QPainter;
class GroupDecoration;
class StylingObject;

namespace gfxdecor_detail {
class Handle;
}

// Base of the handle tools of a GroupDecoration. A tool is created with its decoration as Qt parent
// and shown once it is in the decoration's setTools list; it then owns handle items that are
// children of the decoration, and edits the decorated items directly when a handle is dragged.
class AbstractTool : public QObject
{
    Q_OBJECT
public:
    explicit AbstractTool(QObject* parent);
    ~AbstractTool() override;

    // The decoration that shows this tool, null while it is in none.
    GroupDecoration* decoration() const;
    // The tool's handle items (children of the decoration), in stacking order.
    QList<QGraphicsItem*> handles() const;
    // True between a press on one of the tool's handles and its release.
    bool isDragging() const;

protected:
    // Creates the tool's handles with addHandle(); called when the tool joins a decoration.
    virtual void createHandles() = 0;
    // Places the handles after the decoration's frame or items changed (decoration coordinates).
    virtual void layoutHandles() = 0;
    // A drag on handle `index` (the order of addHandle). Positions are scene positions.
    virtual void dragStarted(int index, QPointF const& scenePos) = 0;
    // Returns whether the decorated items now differ from what they were when the drag started; the
    // last answer before the release decides whether the drag reports an edit.
    virtual bool dragMoved(int index, QPointF const& scenePos) = 0;
    virtual void dragFinished(int index);

    enum class HandleShape { Square, Circle };
    // A handle drawn at a constant on-screen size; `cursor` is shown over it.
    int addHandle(HandleShape shape, Qt::CursorShape cursor);
    // Places handle `index` at `pos` (decoration coordinates); `stem` in on-screen pixels draws the handle
    // away from that point with a line back to it, turned by `angle` degrees.
    void placeHandle(int index, QPointF const& pos, QPointF const& stem = QPointF(), double angle = 0);
    void setHandleVisible(int index, bool visible);
    StylingObject const* stylingObject() const;

private:
    friend class GroupDecoration;
    friend class gfxdecor_detail::Handle;
    void attach(GroupDecoration* decoration, double z);
    void detach();
    void relayout();
    void press(int index, QPointF const& scenePos);
    void move(int index, QPointF const& scenePos);
    void release(int index);

    GroupDecoration* m_decoration = nullptr;
    QList<gfxdecor_detail::Handle*> m_handles;
    int m_dragged = -1;
    bool m_changed = false;
};
