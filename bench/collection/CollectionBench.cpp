// A catalogue page of 1,000 tiles beside a bare graphics scene of 1,000 pixmap items doing the same work:
//   Keystroke        one name-filter keystroke on the collection scene: the filter pass, the grid rebuilt from the
//                    shown tiles and the arrangement; alternately "1" (about a quarter shown) and "12".
//   BareKeystroke    its floor: the same names matched (case-folded once, up front), the items shown or hidden,
//                    the shown ones placed in rows of the same width and the scene rectangle set.
//   Register         1,000 items registered one by one through the bus into the container of a title scene on a
//                    shown view until the deferred sort and arrangement (and the paints they bring) have run,
//                    beside its floor in each round: 1,000 pixmap items added to a bare scene on a shown view,
//                    sorted by a precomputed natural key and placed in rows. The counters
//                    give both medians, the ratio of each round (min, median, max) and the load average.
// Times are wall-clock per step; the keystroke counters give the median and the p99 of the steps in milliseconds.
#include "SideBySide.h"
#include "StepTimes.h"

#include "Collection/CollectionItemBase.h"
#include "Collection/CollectionSceneBase.h"
#include "Collection/CollectionScenes.h"
#include "Collection/CollectionStyle.h"

#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Controller.h"
#include "EditorCollection/Messages.h"
#include "Overlay/Preset.h"
#include "PubSub/Publisher.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPixmap>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kTiles = 1000;
constexpr int kViewWidth = 1200;

class Style : public CollectionStyle
{
public:
    int previewWidth() const override { return 144; }
    int previewHeight() const override { return 81; }
    int textStrings() const override { return 2; }
    int textSpacing() const override { return 4; }
    int verticalSpacing() const override { return 10; }
    int horisontalSpacing() const override { return 10; }
    int cMarginLeft() const override { return 10; }
    int cMarginTop() const override { return 10; }
    int cMarginRight() const override { return 10; }
    int cMarginBottom() const override { return 10; }
    QColor textNormalColor() const override { return Qt::gray; }
    QColor textHoverColor() const override { return Qt::white; }
    QColor textPressedColor() const override { return Qt::yellow; }
    QPixmap inAccessiblePixmap() const override { return {}; }
    QPixmap erroredPixmap() const override { return {}; }
    QPixmap favIconActive() const override { return {}; }
    QPixmap favIconNormal() const override { return {}; }
    QPixmap favIconHover() const override { return {}; }
    int favIconWidth() const override { return 16; }
    int favIconHeight() const override { return 16; }
    int favIconMarginH() const override { return 4; }
    int favIconMarginV() const override { return 4; }
    QPixmap removeIconActive() const override { return {}; }
    QPixmap removeIconNormal() const override { return {}; }
    QPixmap removeIconHover() const override { return {}; }
    int removeIconWidth() const override { return 16; }
    int removeIconHeight() const override { return 16; }
    int removeIconMarginH() const override { return 124; }
    int removeIconMarginV() const override { return 4; }
    QPixmap newItemPixmap() const override { return {}; }
    int newItemWidth() const override { return 0; }
    int newItemHeight() const override { return 0; }
    QPixmap newCategoryPixmap() const override { return {}; }
    int newCategoryWidth() const override { return 0; }
    int newCategoryHeight() const override { return 0; }
};

class PlainScene : public EditorCollection::CollectionSceneBase
{
public:
    PlainScene(QGraphicsView* view, CollectionStyle const* style)
        : CollectionSceneBase(view, QStringLiteral("BenchTiles"), style, nullptr)
    { }
    std::deque<std::string> categories() const override { return {}; }
    std::set<std::string> newCategories() const override { return {}; }
    std::string defaultCategory() const override { return {}; }
    void updateDescription() override { }
};

QString nameOf(int i)
{
    return QStringLiteral("Effect %1").arg(i + 1);
}

using BenchSupport::report;
using BenchSupport::settle;
using BenchSupport::timed;

QString const kKeys[2] = {QStringLiteral("1"), QStringLiteral("12")};

void Keystroke(benchmark::State& state)
{
    Style style;
    QGraphicsView view;
    view.resize(kViewWidth, 800);
    PlainScene scene(&view, &style);
    QPixmap const picture(144, 81);
    for (int i = 0; i < kTiles; ++i) {
        auto* tile = new EditorCollection::CollectionItemBase(&style);
        tile->setNameTag(nameOf(i).toStdString());
        tile->setPreview(picture);
        tile->setStatus(0x16);
        scene.addCollectionItem(tile, {});
    }
    settle();
    std::vector<double> ms;
    int step = 0;
    for (auto _ : state) {
        QString const& key = kKeys[step++ % 2];
        double const seconds = timed([&] { scene.applyNameFilter(key); });
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1e3);
    }
    report(state, ms);
}
BENCHMARK(Keystroke)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

// Rows of the same width and spacing as the scene's grid.
void placeRows(QList<QGraphicsItem*> const& shown, double itemWidth, double itemHeight)
{
    double const width = kViewWidth - 20;
    double x = 0;
    double y = 10;
    for (QGraphicsItem* item : shown) {
        if (x + itemWidth > width) {
            x = 0;
            y += itemHeight + 10;
        }
        item->setPos(10 + x, y);
        x += itemWidth + 10;
    }
}

void BareKeystroke(benchmark::State& state)
{
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    view.resize(kViewWidth, 800);
    QPixmap const picture(144, 81);
    std::vector<QGraphicsPixmapItem*> items;
    std::vector<QString> folded;
    for (int i = 0; i < kTiles; ++i) {
        items.push_back(scene.addPixmap(picture));
        folded.push_back(nameOf(i).toCaseFolded());
    }
    std::vector<double> ms;
    int step = 0;
    QList<QGraphicsItem*> shown;
    shown.reserve(kTiles);
    for (auto _ : state) {
        QString const key = kKeys[step++ % 2].toCaseFolded();
        double const seconds = timed([&] {
            shown.clear();
            for (int i = 0; i < kTiles; ++i) {
                bool const pass = folded[i].contains(key);
                items[i]->setVisible(pass);
                if (pass)
                    shown.append(items[i]);
            }
            placeRows(shown, 144, 81 + 4 + 2 * 15);
            scene.setSceneRect(
                scene.itemsBoundingRect().adjusted(-10, -10, 10, 10).united(QRectF(view.contentsRect())));
        });
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1e3);
    }
    report(state, ms);
}
BENCHMARK(BareKeystroke)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

using Preset = Overlay::Preset;

class Registrar : public PubSub::Publisher<EditorCollection::RegisterItemRequest<Preset>>
{
public:
    Registrar()
        : PubSub::Agent("CollectionBench::Registrar")
    { }
};

// One registration of the catalogue into a fresh title scene, until its deferred passes ran; seconds.
double registerOnce(Style const& style, Registrar& registrar, QPixmap const& picture)
{
    EditorCollection::Controller<Preset> controller;
    QGraphicsView view;
    view.resize(kViewWidth, 800);
    // A page on show: one nobody shows makes no tiles.
    view.show();
    auto* scene = new EditorCollection::TitleScene(&view, &style, EditorCollection::CollectionID::TITLES);
    double const seconds = timed([&] {
        for (int i = 0; i < kTiles; ++i) {
            auto* preset = new Preset;
            preset->tag = nameOf(kTiles - 1 - i).toStdString();
            registrar.publish(EditorCollection::RegisterItemRequest<Preset>(
                EditorCollection::CollectionID::TITLES, preset, new Types::Image(picture), {"all"}, 0x16));
        }
        settle();
    });
    delete scene;
    return seconds;
}

// The floor's same work on a bare scene; seconds.
double bareRegisterOnce(QPixmap const& picture)
{
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    view.resize(kViewWidth, 800);
    view.show();
    return timed([&] {
        std::vector<std::pair<QString, QGraphicsItem*>> keyed;
        keyed.reserve(kTiles);
        for (int i = 0; i < kTiles; ++i) {
            QGraphicsItem* item = scene.addPixmap(picture);
            keyed.emplace_back(EditorCollection::CollectionSceneBase::sortKey(nameOf(kTiles - 1 - i)), item);
        }
        std::sort(keyed.begin(), keyed.end(),
            [](auto const& a, auto const& b) { return QString::localeAwareCompare(a.first, b.first) < 0; });
        QList<QGraphicsItem*> shown;
        for (auto const& entry : keyed)
            shown.append(entry.second);
        placeRows(shown, 144, 81 + 4 + 2 * 15);
        scene.setSceneRect(scene.itemsBoundingRect().united(QRectF(view.contentsRect())));
        settle();
    });
}

void Register(benchmark::State& state)
{
    Style style;
    Registrar registrar;
    QPixmap const picture(144, 81);
    // Both sides once before the rounds: the first pass of each pays for fonts and caches.
    registerOnce(style, registrar, picture);
    bareRegisterOnce(picture);
    BenchSupport::SideBySide rounds;
    for (auto _ : state) {
        double const floor = bareRegisterOnce(picture);
        double const ours = registerOnce(style, registrar, picture);
        state.SetIterationTime(ours);
        rounds.add(ours, floor);
    }
    rounds.report(state, "ms", 1e3);
}
BENCHMARK(Register)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
