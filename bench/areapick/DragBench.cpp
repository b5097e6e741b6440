// Dragging the capture area by its move handle on a 1920x1080 canvas (offscreen): one mouse move with the
// repaint of the band it dirties, against its floor, a bare window taking the same moves and repainting the same
// band with the same pixels, in rounds that end with the move's ratio to its floor. Targets: a move under 8 ms
// and within 2x the floor. Counters:
//   band_px   pixels of the band one move repaints
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <memory>

#include "Rounds.h"

#include "Service/AreaSelector/DesktopAreaSelector.h"
#include "Service/AreaSelector/Impl/SelectorPainting.h"
#include "Service/AreaSelector/UI/DesktopAreaSelectorStyle.h"
#include "Service/DesktopCanvas/Canvas.h"
#include "Service/DesktopCanvas/ScreenLayout.h"

#include <ScreenshotTaker/IScreenshotTaker.h>

namespace {

namespace Canvas = Vorlix::TW::Service::DesktopCanvas;
using Vorlix::TW::Service::AreaSelector::AreaValidator;
using Vorlix::TW::Service::AreaSelector::DesktopAreaSelector;

QRect const kArea(400, 300, 800, 450);

class NoScreenshots : public Vorlix::Tarnwell::IScreenshotTaker
{
public:
    QImage TakeScreenshot(QRect const&) const override { return QImage(); }
};

QApplication& App()
{
    static int argc = 3;
    static char name[] = "areapick_drag_bench";
    static char platformOption[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {name, platformOption, platform, nullptr};
    static QApplication application(argc, argv);
    return application;
}

// The band one move of dx repaints: both rectangles grown by the frame and its margin.
QRect Band(int dx)
{
    int const grow = 2 + 4;
    return (kArea | kArea.translated(dx, 0)).adjusted(-grow, -grow, grow, grow);
}

void BM_DragMove(benchmark::State& state)
{
    App();
    Canvas::Detail::SetScreenLayoutForTesting(Canvas::Detail::ScreenLayout{{QRect(0, 0, 1920, 1080)}, 0, false});
    auto canvas = std::make_shared<Canvas::Canvas>();
    auto selector = std::make_shared<DesktopAreaSelector>(canvas, std::make_shared<NoScreenshots>());
    selector->SetEnabled(true);
    selector->RequestArea(kArea, AreaValidator());
    canvas->Show();
    QWidget* window = QWidget::find(canvas->GetWinId().front());
    QCoreApplication::processEvents();
    canvas->Update();
    QPoint const handle((kArea.left() + kArea.right()) / 2, (kArea.top() + kArea.bottom()) / 2);
    QMouseEvent press(QEvent::MouseButtonPress, window->mapFromGlobal(handle), handle, Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &press);
    int dx = 0;
    for (auto _ : state) {
        dx = dx == 0 ? 1 : 0; // back and forth by one pixel: each move dirties the same band
        QPoint const to = handle + QPoint(dx, 0);
        QMouseEvent move(QEvent::MouseMove, window->mapFromGlobal(to), to, Qt::NoButton, Qt::LeftButton,
            Qt::NoModifier);
        QApplication::sendEvent(window, &move);
    }
    if (selector->GetState() != DesktopAreaSelector::State::Adjusting)
        state.SkipWithError("the drag did not start");
    state.counters["band_px"] = Band(1).width() * Band(1).height();
    selector.reset();
    canvas.reset();
    Canvas::Detail::SetScreenLayoutForTesting(std::nullopt);
}
BENCHMARK(BM_DragMove)->Unit(benchmark::kMillisecond);

// The floor: the same repaint in its plainest form. A bare window of the canvas's size and kind (frameless,
// translucent, painting every pixel itself) takes the same mouse moves and repaints the same band with the pixels
// the selector gives it: the shade around the frame (the offscreen display counts as composited), the frame's
// outline cleared and its four sides filled, the move handle drawn over it.
class PlainCanvas : public QWidget
{
public:
    PlainCanvas()
        : QWidget(nullptr, Qt::FramelessWindowHint)
        , m_handle(QImage(QStringLiteral(":/MainWindow/moveArea_square.png"))
                       .scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
        setGeometry(0, 0, 1920, 1080);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { m_anchor = event->globalPos(); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        QRect const before = m_area;
        m_area = kArea.translated(event->globalPos().x() - m_anchor.x(), 0);
        if (m_area != before)
            repaint(Band(m_area.left() - kArea.left()) | Band(before.left() - kArea.left()));
    }
    void paintEvent(QPaintEvent* event) override
    {
        int const width = 4; // the style's frame width
        QRect const outline = m_area.adjusted(-width / 2, -width / 2, width / 2, width / 2);
        QRect const outer = outline.adjusted(-width / 2, -width / 2, width / 2, width / 2);
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (QRect const& part : QRegion(event->rect()).subtracted(QRegion(outline)))
            painter.fillRect(part, QColor(0, 0, 0, 90));
        painter.fillRect(outline, Qt::transparent);
        QColor const frame(QStringLiteral("#fbb84b"));
        painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), width), frame);
        painter.fillRect(QRect(outer.left(), outer.bottom() - width + 1, outer.width(), width), frame);
        painter.fillRect(QRect(outer.left(), outer.top() + width, width, outer.height() - 2 * width), frame);
        painter.fillRect(
            QRect(outer.right() - width + 1, outer.top() + width, width, outer.height() - 2 * width), frame);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        QPoint const centre = m_area.center();
        painter.drawImage(centre - QPoint(15, 15), m_handle);
    }

private:
    QImage const m_handle;
    QRect m_area = kArea;
    QPoint m_anchor;
};

void BM_FillBandFloor(benchmark::State& state)
{
    App();
    PlainCanvas window;
    window.show();
    QCoreApplication::processEvents();
    window.repaint();
    QPoint const handle((kArea.left() + kArea.right()) / 2, (kArea.top() + kArea.bottom()) / 2);
    QMouseEvent press(QEvent::MouseButtonPress, handle, handle, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &press);
    int dx = 0;
    for (auto _ : state) {
        dx = dx == 0 ? 1 : 0;
        QPoint const to = handle + QPoint(dx, 0);
        QMouseEvent move(QEvent::MouseMove, to, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &move);
    }
    state.counters["band_px"] = Band(1).width() * Band(1).height();
}
BENCHMARK(BM_FillBandFloor)->Unit(benchmark::kMillisecond);

// The selector's own painting of the band into an image, without the canvas's repaint machinery.
void BM_PaintBandOnly(benchmark::State& state)
{
    App();
    Vorlix::TW::Service::AreaSelector::DesktopAreaSelectorStyle style;
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QImage handle(32, 32, QImage::Format_ARGB32_Premultiplied);
    handle.fill(Qt::white);
    Vorlix::TW::Service::AreaSelector::Impl::SelectorPaintState s;
    s.state = static_cast<int>(DesktopAreaSelector::State::Adjusting);
    s.desktop = image.rect();
    s.area = kArea;
    s.handle = handle;
    s.style = &style;
    QRect const band = Band(1);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setClipRect(band);
        Vorlix::TW::Service::AreaSelector::Impl::PaintSelector(painter, s);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["band_px"] = band.width() * band.height();
}
BENCHMARK(BM_PaintBandOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchSupport::runRounds(argc, argv, {{"BM_DragMove", "BM_FillBandFloor"}}, {});
}
