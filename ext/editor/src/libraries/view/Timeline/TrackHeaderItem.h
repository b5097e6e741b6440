#pragma once

#include "Timeline/TimelineScene.h"

#include <QGraphicsItem>
#include <QSet>

class QGraphicsProxyWidget;
class Ui_TrackHeaderWidget;

// The header of a track at the timeline's left edge: the track's icon and the buttons that hide and
// mute it. It shows the model's state; its buttons ask the scene.
class TimelineScene::TrackHeaderItem : public QGraphicsItem, public TimelineScene::BaseItem<TimelineScene::TrackHeaderItem>
{
public:
    enum TrackAlignment : int { TopAlignment = 0, BottomAlignment = 1 };

    static TrackHeaderItem* create(TrackTypes::TrackType track);
    // Header height of a track kind; 0 for other kinds.
    static int heightOf(TrackTypes::TrackType track);

    explicit TrackHeaderItem(TrackTypes::TrackType track);
    ~TrackHeaderItem() override;

    TrackTypes::TrackType track() const { return m_track; }
    void resize(QSizeF const& size);
    void setTrackAlignment(TrackAlignment alignment);
    TrackAlignment trackAlignment() const { return m_alignment; }
    void updateContents();
    void updateActions();
    QSet<MenuAction> availableActions() const;
    TapeIndicator* indicator() const { return m_indicator; }
    QGraphicsProxyWidget* proxy() const { return m_proxy; }
    Ui_TrackHeaderWidget* form() const { return m_form; }
    bool muteOffered() const { return m_muteOffered; }
    bool hideOffered() const { return m_hideOffered; }

    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, QVariant const& value) override;

private:
    TrackTypes::TrackType m_track;
    QRectF m_rect;
    TrackAlignment m_alignment = BottomAlignment;
    TapeIndicator* m_indicator;
    QGraphicsProxyWidget* m_proxy;
    Ui_TrackHeaderWidget* m_form;
    bool m_muteOffered = false;
    bool m_hideOffered = false;
};
