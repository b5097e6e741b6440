// Ten seconds of 1080p30 of three titles through the overlay bridge's GetPicture, as playback and export
// ask for them (the scene built by the title provider on the overlay's own thread, the time line moved to
// each frame's time, the scene painted into a premultiplied BGRA frame), next to a floor that paints the
// same pictures in the plainest form: each frame, the same text documents straight into a cleared 1080p image
// with QPainter, at the placement and opacity and with the text that the title's own scene gives them at that
// frame (read before the timed part), an arc's letters one at a time along their circle. Each row reports
// frames/s of both and the ratio of their times.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include "Load.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimeLine>
#include <QTransform>

#include <corebase/RefCountable.h>
#include <formatconf/FrameInfo.h>
#include <overlaybridge/GraphicsSceneOverlay.h>
#include <overlaybridge/GraphicsSceneRenderer.h>

#include "Overlay/Item.h"
#include "Overlay/Preset.h"
#include "Overlay/TitleOverlayProvider.h"

namespace {

using namespace Vorlix::Proc;
using Vorlix::RefPtr;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kLengthMs = 10000;
constexpr long long kFrameTime = 33333; // microseconds, 30 fps
constexpr int kFrames = 300; // ten seconds
constexpr int kPasses = 3; // the best counts

QString paragraph(QString const& text, int px)
{
    return QString("<p style=\"font-family:'DejaVu Sans'; font-size:%1px; color:#ffffff\">%2</p>").arg(px).arg(text);
}

Overlay::Item textItem(int type, QString const& html, double width, QTransform const& placement, double arc = 0)
{
    Overlay::Item item;
    item.type = static_cast<Overlay::Item::Type>(type);
    item.text = html.toStdString();
    item.textWidth = width;
    item.arcRadius = arc;
    item.transform = Types::Transform::fromQTransform(placement);
    return item;
}

struct Title
{
    std::string name;
    Overlay::Preset preset;
};

std::vector<Title> titles()
{
    std::vector<Title> list(3);
    list[0].name = "Quotes";
    list[0].preset.scriptId = "Quotes";
    list[0].preset.items.push_back(textItem(Overlay::Item::Text, paragraph("\"A quote that fills the frame\"", 48), 800,
        QTransform::fromTranslate(240, 300)));

    list[1].name = "Arc title";
    list[1].preset.scriptId = "TitleStandard";
    list[1].preset.items.push_back(textItem(Overlay::Item::Text,
        paragraph("Twenty letters go on<br>a curve of two lines", 56), 900, QTransform::fromTranslate(190, 200), 600));

    list[2].name = "Timer";
    list[2].preset.scriptId = "Timer";
    list[2].preset.items.push_back(textItem(Overlay::Item::Timer,
        paragraph("00:00:00:000", 64)
            + "<!-- start-time:0; format:hh:mm:ss:zzz; background-color:#ff000000; reverse:false; -->",
        520, QTransform::fromTranslate(380, 320)));
    return list;
}

RefPtr<GraphicsSceneOverlay> configured(Overlay::Preset const& preset)
{
    RefPtr<GraphicsSceneOverlay> overlay(new GraphicsSceneOverlay());
    overlay->Configure([&preset](GraphicsSceneRenderer* renderer) {
        auto* scene = new QGraphicsScene(0, 0, kWidth, kHeight, renderer);
        auto* timeline = new QTimeLine(kLengthMs, renderer);
        timeline->setEasingCurve(QEasingCurve(QEasingCurve::Linear));
        timeline->setFrameRange(0, kLengthMs);
        TitleOverlayProvider::instance()->createOverlayPreset(
            preset, 0, kLengthMs, 0, kLengthMs, timeline, scene, nullptr);
        renderer->setScene(scene);
        renderer->setTimeline(timeline);
    });
    return overlay;
}

// Frames per second of ten seconds through GetPicture; 0 when a frame is missing.
double oursFps(Overlay::Preset const& preset)
{
    RefPtr<GraphicsSceneOverlay> overlay = configured(preset);
    CropInfo crop;
    int drawn = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kFrames; ++i)
        drawn += overlay->GetPicture(i * kFrameTime, Vorlix::Conf::FrameInfo(kWidth, kHeight), crop) ? 1 : 0;
    double const seconds = timer.nsecsElapsed() / 1e9;
    return drawn == kFrames ? kFrames / seconds : 0;
}

// Where an item stands at one frame, as the title's scene shows it.
struct Placement
{
    QTransform transform;
    double opacity = 1;
    bool visible = false;
    QString text;
};

// The placements of the preset's text items at every frame, from a scene built as the overlay builds it and moved
// through the frames' times.
std::vector<std::vector<Placement>> placements(Overlay::Preset const& preset)
{
    QGraphicsScene scene(0, 0, kWidth, kHeight);
    QTimeLine timeline(kLengthMs);
    timeline.setEasingCurve(QEasingCurve(QEasingCurve::Linear));
    timeline.setFrameRange(0, kLengthMs);
    TitleOverlayProvider::instance()->createOverlayPreset(
        preset, 0, kLengthMs, 0, kLengthMs, &timeline, &scene, nullptr);
    std::vector<QGraphicsTextItem*> items;
    for (QGraphicsItem* item : scene.items(Qt::AscendingOrder)) {
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item))
            items.push_back(text);
    }
    std::vector<std::vector<Placement>> frames(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        timeline.setCurrentTime(static_cast<int>(i * kFrameTime / 1000));
        for (QGraphicsTextItem* item : items) {
            frames[std::size_t(i)].push_back(
                {item->sceneTransform(), item->effectiveOpacity(), item->isVisible(), item->document()->toPlainText()});
        }
    }
    return frames;
}

// The letters of each line one at a time along its circle, as an arc shows them: a radius of 1 bends a line as
// wide as the text into a half circle, larger ones less; each further line lies on a circle a line lower.
void paintOnArc(QPainter& painter, QTextDocument& document, double arc)
{
    QFont const font = document.begin().charFormat().font();
    QFontMetricsF const metrics(font);
    painter.setFont(font);
    painter.setPen(document.begin().charFormat().foreground().color());
    QTransform const base = painter.transform();
    double radius = std::abs(arc) * document.textWidth() / M_PI;
    QPointF const centre(document.textWidth() / 2, metrics.lineSpacing() + radius);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (QString const& line : block.text().split(QChar::LineSeparator)) {
            double along = -metrics.horizontalAdvance(line) / 2;
            for (QChar const c : line) {
                double const advance = metrics.horizontalAdvance(c);
                painter.setTransform(
                    QTransform(base).translate(centre.x(), centre.y()).rotateRadians((along + advance / 2) / radius));
                painter.drawText(QPointF(-advance / 2, -radius), QString(c));
                along += advance;
            }
            radius -= metrics.lineSpacing();
        }
    }
    painter.setTransform(base);
}

double floorFps(Overlay::Preset const& preset)
{
    std::vector<std::vector<Placement>> const frames = placements(preset);
    std::vector<std::unique_ptr<QTextDocument>> documents;
    for (Overlay::Item const& item : preset.items) {
        documents.push_back(std::make_unique<QTextDocument>());
        documents.back()->setHtml(QString::fromStdString(item.text));
        documents.back()->setTextWidth(item.textWidth);
    }
    std::size_t const items = std::min(documents.size(), frames.front().size());
    std::vector<QString> shown(items);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer timer;
    timer.start();
    for (std::vector<Placement> const& frame : frames) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        for (std::size_t d = 0; d < items; ++d) {
            Placement const& at = frame[d];
            if (!at.visible)
                continue;
            QTextDocument& document = *documents[d];
            // Text that changes (a timer) is set again, keeping its look.
            if (at.text != shown[d]) {
                QTextCursor cursor(&document);
                cursor.select(QTextCursor::Document);
                cursor.insertText(at.text);
                shown[d] = at.text;
            }
            painter.setTransform(at.transform);
            painter.setOpacity(at.opacity);
            if (preset.items[d].arcRadius > 0)
                paintOnArc(painter, document, preset.items[d].arcRadius);
            else
                document.drawContents(&painter);
        }
    }
    double const seconds = timer.nsecsElapsed() / 1e9;
    benchmark::DoNotOptimize(image.constBits());
    return kFrames / seconds;
}

struct Result
{
    double ours = 0;
    double floor = 0;
    double load = 0; // the machine's load average when the row ended
};
std::vector<std::pair<std::string, Result>> g_results;

void registerRows()
{
    static std::vector<Title> const list = titles();
    for (Title const& title : list) {
        benchmark::RegisterBenchmark(title.name.c_str(),
            [&title](benchmark::State& state) {
                Result best;
                for (auto _ : state) {
                    for (int pass = 0; pass < kPasses; ++pass) {
                        best.ours = std::max(best.ours, oursFps(title.preset));
                        best.floor = std::max(best.floor, floorFps(title.preset));
                    }
                }
                state.counters["ours_fps"] = best.ours;
                state.counters["floor_fps"] = best.floor;
                state.counters["floor_over_ours"] = best.ours > 0 ? best.floor / best.ours : 0;
                best.load = BenchSupport::loadAverage();
                g_results.emplace_back(title.name, best);
            })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
}

void summarise()
{
    std::printf("Titles through GetPicture, 10 s of 1080p30 (target: 60 fps each, within 3x of the floor):\n");
    for (auto const& [name, result] : g_results) {
        double const ratio = result.ours > 0 ? result.floor / result.ours : 0;
        bool const meets = result.ours >= 60 && result.ours > 0 && ratio <= 3;
        std::printf("  %-10s ours %7.1f fps, floor %7.1f fps, floor/ours %.2f (load %.1f): %s\n", name.c_str(),
            result.ours, result.floor, ratio, result.load, meets ? "meets the target" : "below the target");
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerRows();
    return BenchSupport::runBenchmarks(argc, argv, summarise);
}
