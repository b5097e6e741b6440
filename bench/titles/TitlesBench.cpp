// Ten seconds of 1080p30 of three titles through the overlay bridge's GetPicture, as playback and export
// ask for them (the scene built by the title provider on the overlay's own thread, the time line moved to
// each frame's time, the scene painted into a premultiplied BGRA frame), next to a floor that paints the
// same text documents straight into a 1080p image with QPainter. Each row reports frames/s of both and
// the ratio of their times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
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

// The same documents, scaled from the 1280 x 720 reference, painted into a cleared 1080p image.
double floorFps(Overlay::Preset const& preset)
{
    std::vector<std::unique_ptr<QTextDocument>> documents;
    std::vector<QTransform> placements;
    QTransform const rescale = QTransform::fromScale(kWidth / 1280.0, kHeight / 720.0);
    for (Overlay::Item const& item : preset.items) {
        documents.push_back(std::make_unique<QTextDocument>());
        documents.back()->setHtml(QString::fromStdString(item.text));
        documents.back()->setTextWidth(item.textWidth);
        placements.push_back(item.transform.toQTransform() * rescale);
    }
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kFrames; ++i) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        for (std::size_t d = 0; d < documents.size(); ++d) {
            painter.setTransform(placements[d]);
            documents[d]->drawContents(&painter);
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
        std::printf("  %-10s ours %7.1f fps, floor %7.1f fps, floor/ours %.2f: %s\n", name.c_str(), result.ours,
            result.floor, ratio, meets ? "meets the target" : "below the target");
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerRows();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    summarise();
    benchmark::Shutdown();
    return 0;
}
