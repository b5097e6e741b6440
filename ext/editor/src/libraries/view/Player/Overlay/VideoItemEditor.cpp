#include "Player/Overlay/VideoItemEditor.h"

#include "Overlay/TitleOverlayProvider.h"
#include "SceneHelper.h"
#include "VideoItem/VideoItem.h"

#include <gfxdecor/GroupDecoration.h>
#include <gfxdecor/RotationTool.h>
#include <gfxdecor/ScaleTool.h>

#include <QGraphicsScene>

#include <mutex>

VideoItemEditor::VideoItemEditor(QObject* parent)
    : AbstractItemEditor(parent)
{ }

VideoItemEditor::~VideoItemEditor()
{
    edit(nullptr);
}

QGraphicsItem* VideoItemEditor::editorItem() const
{
    return m_item.data();
}

VideoItem* VideoItemEditor::videoItem() const
{
    return m_item.data();
}

void VideoItemEditor::retranslate()
{ }

void VideoItemEditor::load(Overlay::Item const& item)
{
    std::lock_guard<Vorlix::RecursiveBoolLock> hold(*this);
    double const z = m_item ? m_item->zValue() : 0.0;
    bool const selected = m_item && m_item->isSelected();
    reset();

    SceneHelper* helper = sceneHelper();
    if (!helper || !helper->scene())
        return;
    VideoItem* video
        = TitleOverlayProvider::instance()->createEditItemVideo(item, helper->scene()->sceneRect().size(), 0);
    if (!video)
        return;
    m_item = video;
    video->setStylingObject(helper->stylingObject());
    connect(video, &VideoItem::itemMoved, this, &AbstractItemEditor::sendChanged);
    helper->addItem(video);
    video->setZValue(z);
    video->setSelected(selected);
}

Overlay::Item VideoItemEditor::store()
{
    Overlay::Item stored = item();
    TitleOverlayProvider::instance()->storeItem(static_cast<VideoItem const*>(m_item.data()), stored);
    return stored;
}

QList<AbstractTool*> VideoItemEditor::createTools(GroupDecoration* decoration)
{
    return {
        new RotationTool(decoration),
        new ScaleTool({Qt::TopLeftSection, Qt::BottomRightSection, Qt::TopRightSection, Qt::BottomLeftSection},
            ScaleTool::KeepAspect, decoration),
        new ScaleTool(
            {Qt::TopSection, Qt::BottomSection, Qt::LeftSection, Qt::RightSection}, ScaleTool::FreeAspect, decoration),
    };
}

void VideoItemEditor::reset()
{
    if (!m_item)
        return;
    VideoItem* video = m_item.data();
    m_item.clear();
    if (sceneHelper())
        sceneHelper()->deleteItemLater(video);
    else
        video->deleteLater();
}
