#include "CropSceneTool.h"
#include "FrameItem.h"
#include "PipSceneTool.h"
#include "PixmapItem.h"
#include "SceneHelper.h"

#include <QGraphicsScene>

#include <gtest/gtest.h>

namespace {

TEST(FrameItem, KeepsItsRectangleAtTheOrigin)
{
    FrameItem frame;
    frame.setRect(QRectF(30, 40, 200, 100));
    EXPECT_EQ(frame.rect(), QRectF(0, 0, 200, 100));
    EXPECT_EQ(frame.boundingRect(), QRectF(0, 0, 200, 100));
    EXPECT_EQ(frame.contentRect(), QRectF(0, 0, 200, 100));
}

} // namespace
