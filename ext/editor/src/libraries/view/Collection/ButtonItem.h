#pragma once

#include <QGraphicsObject>
#include <QIcon>
#include <QPixmap>
#include <QSize>

#include <map>

namespace EditorCollection {

// A small picture button on a tile (the favourite star, the remove cross). It shows the picture of its
// state scaled into its fixed size; the owning tile sets the latched active look and the pictures.
class ButtonItem : public QGraphicsObject
{
    Q_OBJECT
public:
    ButtonItem(QGraphicsItem* parent, QSize const& size);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

    QSize size() const { return m_size; }
    bool isActive() const { return m_active; }
    // The latched look; the owner repaints.
    void setActive(bool active) { m_active = active; }
    bool isPressed() const { return m_pressed; }
    // Normal, hover and active pictures are QIcon::Normal, QIcon::Active and QIcon::Selected.
    void setPixmap(QIcon::Mode state, QPixmap const& pixmap) { m_pixmaps[state] = pixmap; }
    QPixmap pixmap(QIcon::Mode state) const;
    // The state whose picture the next paint draws.
    QIcon::Mode paintedState() const;

signals:
    void clicked();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QSize m_size;
    bool m_active = false;
    bool m_pressed = false;
    std::map<QIcon::Mode, QPixmap> m_pixmaps;
};

} // namespace EditorCollection
