#include "KWProgressBar.h"
#include "MessageCapture.h"
#include "QLedMatrix.h"

#include <QImage>
#include <QLabel>
#include <QPainter>

#include <cmath>

#include <gtest/gtest.h>

namespace {

const unsigned int kDark = 0xFF222222;

QImage render(QWidget& widget, QWidget::RenderFlags flags = QWidget::DrawChildren)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), flags);
    return image;
}

TEST(QLedMatrix, EmptyMatrixWarnsAndDefaultsItsSize)
{
    MessageCapture capture;
    QLedMatrix matrix;
    EXPECT_EQ(matrix.sizeHint(), QSize(10, 10));
    ASSERT_EQ(capture.messages().size(), 1);
    EXPECT_EQ(capture.messages().first(),
        QString("QLedMatrix::sizeHint: no rows or columns to display, defaulting size to (10,10)"));

    matrix.setRowCount(2);
    matrix.setColumnCount(8);
    EXPECT_EQ(matrix.sizeHint(), QSize(80, 20));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(matrix.colorAt(r, c), kDark);
    matrix.setRowCount(-1);
    EXPECT_EQ(matrix.rowCount(), 2);
}

TEST(QLedMatrix, OutOfRangeCellsWarnAndChangeNothing)
{
    QLedMatrix matrix;
    matrix.setRowCount(2);
    matrix.setColumnCount(3);
    MessageCapture capture;
    matrix.setColorAt(2, 0, QLedMatrix::Red);
    EXPECT_EQ(capture.messages().value(0), QString("QLedMatrix::setColorAt: coordinate (row=2, col=0) out of range"));
    EXPECT_EQ(matrix.colorAt(-1, 0), kDark);
    EXPECT_EQ(capture.messages().value(1), QString("QLedMatrix::colorAt: coordinate (row=-1, col=0) out of range"));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(matrix.colorAt(r, c), kDark);

    // A map larger than the grid sets what fits and warns for the rest.
    capture.clear();
    matrix.setColorMap({{QLedMatrix::Red, QLedMatrix::Green, QLedMatrix::Blue}, {QLedMatrix::White}});
    EXPECT_EQ(matrix.colorAt(0, 0), unsigned(QLedMatrix::Red));
    EXPECT_EQ(matrix.colorAt(1, 0), unsigned(QLedMatrix::Green));
    EXPECT_EQ(matrix.colorAt(0, 1), unsigned(QLedMatrix::White));
    EXPECT_EQ(capture.messages().size(), 1);
}

TEST(QLedMatrix, DarkColourChangesOnlyDarkLedsAndGrowingKeepsColours)
{
    QLedMatrix matrix;
    matrix.setRowCount(2);
    matrix.setColumnCount(2);
    matrix.setColorAt(0, 0, QLedMatrix::Orange);
    matrix.setDarkLedColor(QColor(0, 0, 40));
    EXPECT_EQ(matrix.colorAt(0, 0), unsigned(QLedMatrix::Orange));
    EXPECT_EQ(matrix.colorAt(1, 1), QColor(0, 0, 40).rgba());

    matrix.setColorAt(1, 1, QLedMatrix::Yellow);
    matrix.setRowCount(3);
    EXPECT_EQ(matrix.colorAt(0, 0), unsigned(QLedMatrix::Orange));
    EXPECT_EQ(matrix.colorAt(1, 1), unsigned(QLedMatrix::Yellow));
    EXPECT_EQ(matrix.colorAt(2, 0), QColor(0, 0, 40).rgba());

    matrix.clear();
    EXPECT_EQ(matrix.colorAt(0, 0), QColor(0, 0, 40).rgba());
}

TEST(QLedMatrix, GridIsScaledAndCentred)
{
    QLedMatrix matrix;
    matrix.resize(200, 100);
    matrix.setRowCount(2);
    matrix.setColumnCount(8);
    matrix.setColorAt(0, 0, QLedMatrix::Red);
    matrix.setColorAt(1, 7, QLedMatrix::Blue);
    matrix.setBackgroundColor(QColor(0, 80, 0));

    // Scale 2.5: the grid is 200 x 50, from y 25 to 75; LED centres at 12.5 + 25 k.
    const QImage image = render(matrix);
    EXPECT_EQ(QColor(image.pixel(12, 37)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(image.pixel(187, 62)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(image.pixel(37, 37)), QColor(0x22, 0x22, 0x22));
    EXPECT_EQ(QColor(image.pixel(25, 37)), QColor(0, 80, 0)); // between two LEDs
    EXPECT_EQ(QColor(image.pixel(100, 10)), QColor(0, 80, 0)); // above the grid

    matrix.setBackgroundMode(Qt::TransparentMode);
    const QImage clear = render(matrix);
    EXPECT_EQ(qAlpha(clear.pixel(100, 10)), 0);
    EXPECT_EQ(QColor(clear.pixel(12, 37)), QColor(255, 0, 0));
}

TEST(QLedMatrix, EmptyOrZeroSizedMatrixPaintsOnlyItsBackground)
{
    QLedMatrix matrix;
    matrix.resize(20, 20);
    const QImage image = render(matrix);
    EXPECT_EQ(QColor(image.pixel(10, 10)), QColor(0, 0, 0));
    matrix.setRowCount(1);
    matrix.setColumnCount(1);
    matrix.resize(0, 0);
    QImage none(1, 1, QImage::Format_ARGB32);
    QPainter painter(&none);
    matrix.render(&painter); // must not divide by the zero size
}

class ProgressRing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bar.resize(200, 200);
        bar.setRange(0, 100);
        bar.setLineColor(Qt::red);
        bar.setLineShadowColor(Qt::blue);
        bar.setLineInnerColor(Qt::green);
    }
    // A point of the circle of the given radius around the centre, `degrees` clockwise from twelve o'clock.
    static QPoint onCircle(double radius, double degrees)
    {
        const double a = degrees * M_PI / 180.0;
        return QPoint(int(std::lround(100 + radius * std::sin(a))), int(std::lround(100 - radius * std::cos(a))));
    }
    QColor at(const QImage& image, double radius, double degrees) const
    {
        return QColor(image.pixel(onCircle(radius, degrees)));
    }

    KWProgressBar bar;
};

TEST_F(ProgressRing, QuarterShowsColouredShadowAndInnerArcs)
{
    bar.setValue(25);
    EXPECT_EQ(bar.label()->text(), QString("25%"));
    bar.setInnerAngle(90); // the spinner would move it on the next animation step
    const QImage image = render(bar);
    // Ring of radius 95 (pen 10): coloured from twelve to three o'clock, shadow elsewhere.
    EXPECT_EQ(at(image, 95, 45), QColor(Qt::red));
    EXPECT_EQ(at(image, 95, 180), QColor(Qt::blue));
    EXPECT_EQ(at(image, 95, 270), QColor(Qt::blue));
    // Inner arc of radius 75 spans the same 90 degrees from the inner angle.
    EXPECT_EQ(at(image, 75, 45), QColor(Qt::green));
    EXPECT_EQ(qAlpha(image.pixel(onCircle(75, 180))), 0);

    bar.setInnerAngle(0); // three o'clock, running clockwise to six
    const QImage turned = render(bar);
    EXPECT_EQ(at(turned, 75, 135), QColor(Qt::green));
    EXPECT_EQ(qAlpha(turned.pixel(onCircle(75, 45))), 0);
}

TEST_F(ProgressRing, SpinnerRunsBelowOneHundred)
{
    bar.setValue(25);
    EXPECT_TRUE(bar.isSpinning());
    bar.setValue(100);
    EXPECT_FALSE(bar.isSpinning());
    EXPECT_EQ(bar.label()->text(), QString("100%"));
    bar.setValue(40);
    EXPECT_TRUE(bar.isSpinning());
    bar.setLabelFormat("%1 of 100");
    EXPECT_EQ(bar.label()->text(), QString("40 of 100"));
}

TEST_F(ProgressRing, EmptyRangeAndResetBarShowNothingReached)
{
    bar.setRange(0, 0); // the framework's busy state
    bar.setValue(0);
    bar.updateCaption();
    EXPECT_EQ(bar.label()->text(), QString("0%"));
    EXPECT_DOUBLE_EQ(bar.progress(), 0.0);
    const QImage busy = render(bar);
    EXPECT_EQ(at(busy, 95, 45), QColor(Qt::blue));

    bar.setRange(0, 100);
    bar.reset(); // value is minimum - 1
    bar.updateCaption();
    EXPECT_EQ(bar.label()->text(), QString("0%"));
    EXPECT_DOUBLE_EQ(bar.progress(), 0.0);
}

} // namespace
