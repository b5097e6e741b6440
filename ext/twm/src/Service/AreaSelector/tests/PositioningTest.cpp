#include "Service/AreaSelector/AnchorPositionongStrategy.h"
#include "Service/AreaSelector/UI/InfoLabel.h"
#include "Service/DesktopCanvas/Canvas.h"
#include "Service/DesktopCanvas/ScreenLayout.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Vorlix::TW::Service::AreaSelector::AnchorPositionongStrategy;
using Vorlix::TW::Service::AreaSelector::InfoLabel;
using Context = Vorlix::TW::Service::AreaSelector::IPositioningStrategy::Context;

constexpr auto kLabelFlags = AnchorPositionongStrategy::Right | AnchorPositionongStrategy::Top
    | AnchorPositionongStrategy::KeepOnScreen | AnchorPositionongStrategy::FillBackground
    | AnchorPositionongStrategy::ForwardContext;
static_assert(int(kLabelFlags) == 118);

const QRect kArea(QPoint(200, 300), QPoint(399, 449));

// Stands in for the canvas: a window over the screen at the global origin, so the widgets placed on it are
// children, as on the canvas, and their positions are global ones.
class AreaPositioning : public ::testing::Test
{
protected:
    AreaPositioning()
    {
        desk.setGeometry(QGuiApplication::primaryScreen()->geometry());
        desk.setWindowFlags(Qt::FramelessWindowHint);
        desk.show();
    }
    QWidget desk;
};

TEST_F(AreaPositioning, SizeLabelFollowsTheArea)
{
    InfoLabel label(&desk);
    EXPECT_EQ(label.objectName(), "areaInfoLabel");
    EXPECT_EQ(label.text(), "Width: -1  Height: -1");
    label.show();
    AnchorPositionongStrategy strategy;
    strategy.ApplyPosition(&label, kLabelFlags);

    strategy.UpdatePositions({kArea, nullptr});
    EXPECT_EQ(label.text(), "Width: 200  Height: 150");
    EXPECT_TRUE(label.autoFillBackground());
    // Measured after the new text: the last column is right + 3, the bottom row top - 4.
    EXPECT_EQ(label.size(), label.sizeHint());
    EXPECT_EQ(label.geometry().right(), kArea.right() + 3);
    EXPECT_EQ(label.geometry().bottom(), kArea.top() - 4);

    QRect const wider(QPoint(200, 300), QPoint(1299, 449));
    strategy.UpdatePositions({wider.intersected(QGuiApplication::primaryScreen()->geometry()), nullptr});
    EXPECT_EQ(label.text(),
        QString("Width: %1  Height: 150").arg(wider.intersected(QGuiApplication::primaryScreen()->geometry()).width()));
}

TEST_F(AreaPositioning, RegistrationIsReplacedAndRemoved)
{
    QWidget widget(&desk);
    widget.resize(100, 20);
    widget.show();
    AnchorPositionongStrategy strategy;

    strategy.ApplyPosition(&widget, AnchorPositionongStrategy::Left | AnchorPositionongStrategy::Top);
    strategy.ApplyPosition(&widget, AnchorPositionongStrategy::Right | AnchorPositionongStrategy::Top);
    strategy.UpdatePositions({kArea, nullptr});
    EXPECT_EQ(widget.geometry().right(), kArea.right() + 3) << "the second flags replace the first";

    strategy.ApplyPosition(&widget, {});
    widget.move(5, 5);
    strategy.UpdatePositions({kArea, nullptr});
    EXPECT_EQ(widget.pos(), QPoint(5, 5)) << "flags 0 remove the widget";

    strategy.ApplyPosition(nullptr, AnchorPositionongStrategy::Left);
    strategy.UpdatePositions({kArea, nullptr});
}

TEST_F(AreaPositioning, HiddenAndDestroyedWidgetsAreLeftAlone)
{
    AnchorPositionongStrategy strategy;
    InfoLabel hidden(&desk);
    hidden.hide();
    hidden.move(7, 7);
    strategy.ApplyPosition(&hidden, kLabelFlags);

    auto doomed = std::make_unique<InfoLabel>(&desk);
    doomed->show();
    strategy.ApplyPosition(doomed.get(), kLabelFlags);
    doomed.reset();

    strategy.UpdatePositions({kArea, nullptr});
    EXPECT_EQ(hidden.pos(), QPoint(7, 7));
    EXPECT_EQ(hidden.text(), "Width: -1  Height: -1");
    EXPECT_FALSE(hidden.autoFillBackground());
}

TEST_F(AreaPositioning, FlagsWithoutAnchorsOnlyFillOrForward)
{
    AnchorPositionongStrategy strategy;
    InfoLabel label(&desk);
    label.move(11, 11);
    label.show();
    strategy.ApplyPosition(
        &label, AnchorPositionongStrategy::FillBackground | AnchorPositionongStrategy::ForwardContext);
    strategy.UpdatePositions({kArea, nullptr});
    EXPECT_EQ(label.text(), "Width: 200  Height: 150");
    EXPECT_TRUE(label.autoFillBackground());
    EXPECT_EQ(label.pos(), QPoint(11, 11));

    QWidget plain(&desk);
    plain.move(12, 12);
    plain.show();
    strategy.ApplyPosition(&plain, AnchorPositionongStrategy::ForwardContext);
    strategy.UpdatePositions({kArea, nullptr});
    EXPECT_EQ(plain.pos(), QPoint(12, 12));
}

TEST_F(AreaPositioning, PlacesInCanvasCoordinates)
{
    namespace Detail = Vorlix::TW::Service::DesktopCanvas::Detail;
    QRect const screen = QGuiApplication::primaryScreen()->geometry();
    // A second screen to the left moves the canvas origin off the global one.
    Detail::SetScreenLayoutForTesting(Detail::ScreenLayout {{screen.translated(-screen.width(), 0), screen}, 1, false});
    struct Restore
    {
        ~Restore() { Vorlix::TW::Service::DesktopCanvas::Detail::SetScreenLayoutForTesting(std::nullopt); }
    } restore;
    Vorlix::TW::Service::DesktopCanvas::Canvas canvas;

    QWidget widget(&desk);
    widget.resize(100, 20);
    widget.show();
    AnchorPositionongStrategy strategy;
    strategy.ApplyPosition(&widget, AnchorPositionongStrategy::Right | AnchorPositionongStrategy::Top);
    strategy.UpdatePositions({kArea, &canvas});
    EXPECT_EQ(widget.pos(), QPoint(kArea.right() + 3 - 99 + screen.width(), kArea.top() - 3 - 20));
}

class UpperCaseTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (QByteArray(context) == "Vorlix::TW::Service::AreaSelector::InfoLabel")
            return QString::fromUtf8(sourceText).toUpper();
        return {};
    }
    bool isEmpty() const override { return false; }
};

TEST_F(AreaPositioning, SizeLabelFollowsTheLanguage)
{
    InfoLabel label;
    label.UpdatePositions({kArea, nullptr});
    UpperCaseTranslator translator;
    QCoreApplication::installTranslator(&translator);
    QCoreApplication::processEvents();
    EXPECT_EQ(label.text(), "WIDTH: 200  HEIGHT: 150");
    EXPECT_EQ(label.size(), label.sizeHint());
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::processEvents();
    EXPECT_EQ(label.text(), "Width: 200  Height: 150");
}

} // namespace
