#include "TitleItem/TitleItem.h"
#include "TitleTestSupport.h"

#include <QGraphicsScene>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>
#include <testsupport/QtWarnings.h>

#include <functional>
#include <Util/HandOver.h>

using namespace TitleTest;

namespace {

QSize const frameSize(640, 360);
QString const block = QString(QChar(0x2588));

struct Title
{
    double radius = 0;
    CacheType cache = NoCache;
    qreal scale = 1;
    qreal opacity = 1;
    QPointF position {60.4, 40.7};
};

QString titleHtml()
{
    return html(paragraph("Curved " + block.repeated(3) + " title", 34, " text-align:center;")
        + paragraph("<i>second</i> <b>line</b>", 22, " text-align:center; color:#ffcc00;"));
}

// Builds an overlay-like scene in the calling thread, as an overlay worker does, and draws it.
// `change`, when given, comes after a first drawing and before the one returned.
QImage renderTitle(
    Title const& title, std::function<void(TitleItem&)> const& change = {}, QString const& titleText = titleHtml())
{
    QGraphicsScene scene(QRectF(QPointF(), frameSize));
    auto* item = new TitleItem(frameSize);
    item->setHtml(titleText);
    item->setTextWidth(420);
    item->setArcRadius(title.radius);
    item->setProperty("cacheType", QVariant::fromValue(title.cache));
    item->setScale(title.scale);
    item->setOpacity(title.opacity);
    item->setPos(title.position);
    scene.addItem(item);
    EXPECT_TRUE(usesTestFont(item->document()));
    QImage image = render(scene, frameSize);
    if (change) {
        change(*item);
        image = render(scene, frameSize);
    }
    return image;
}

// Compares two renderings at probes on a grid: the same ink and colours within rounding.
void expectSameAtProbes(QImage const& expected, QImage const& actual, int tolerance)
{
    int inked = 0;
    for (int y = 2; y < expected.height(); y += 4)
        for (int x = 2; x < expected.width(); x += 4) {
            QRgb const a = expected.pixel(x, y);
            QRgb const b = actual.pixel(x, y);
            inked += qAlpha(a) > 0;
            ASSERT_EQ(qAlpha(a) == 0, qAlpha(b) == 0) << x << "," << y;
            ASSERT_NEAR(qAlpha(a), qAlpha(b), tolerance) << x << "," << y;
            ASSERT_NEAR(qRed(a), qRed(b), tolerance) << x << "," << y;
            ASSERT_NEAR(qGreen(a), qGreen(b), tolerance) << x << "," << y;
            ASSERT_NEAR(qBlue(a), qBlue(b), tolerance) << x << "," << y;
        }
    EXPECT_GT(inked, 100);
}

// Runs `work` on a thread with its own event loop, as overlays render, and waits for it.
QImage onWorkerThread(std::function<QImage()> const& work)
{
    QThread thread;
    Vorlix::Util::handOverAtEnd(&thread);
    thread.start();
    QObject worker;
    worker.moveToThread(&thread);
    QImage image;
    Vorlix::Util::invokeHandedOver(
        &worker, [&] { image = work(); }, Qt::BlockingQueuedConnection);
    // Let the worker's loop run what the title posted to itself (repaint requests) before it ends, and
    // give the worker back.
    QThread* const caller = QThread::currentThread();
    Vorlix::Util::invokeHandedOver(
        &worker, [&] { worker.moveToThread(caller); }, Qt::BlockingQueuedConnection);
    thread.quit();
    Vorlix::Util::waitTakingOver(&thread);
    return image;
}

TEST(TitleRendering, AWorkerThreadDrawsTheGuiThreadsPixelsWithoutWarnings)
{
    for (Title title : {Title {0, NoCache}, Title {1.4, NoCache}, Title {-2, DeviceCache}, Title {0, DeviceCache}}) {
        SCOPED_TRACE(title.radius);
        QImage const onGui = renderTitle(title);
        Klipwerk::Test::QtWarnings collector;
        QImage const onWorker = onWorkerThread([title] { return renderTitle(title); });
        for (QString const& message : collector.messages())
            EXPECT_FALSE(message.contains("outside the GUI thread")) << message.toStdString();
        EXPECT_TRUE(collector.messages().isEmpty()) << collector.messages().join('\n').toStdString();
        expectSameAtProbes(onGui, onWorker, 0);
    }
}

TEST(TitleRendering, TheCacheNeverChangesWhatIsDrawn)
{
    for (double radius : {0.0, 1.5})
        for (qreal scale : {0.6, 1.0, 1.75, 2.5})
            for (qreal opacity : {1.0, 0.5}) {
                SCOPED_TRACE(
                    QStringLiteral("radius %1 scale %2 opacity %3").arg(radius).arg(scale).arg(opacity).toStdString());
                Title title {radius, NoCache, scale, opacity};
                QImage const drawn = renderTitle(title);
                for (CacheType cache : {DeviceCache, DeviceMultiCache}) {
                    title.cache = cache;
                    // The second rendering comes from the picture made by the first.
                    QImage const cached = renderTitle(title, [](TitleItem&) {});
                    expectSameAtProbes(drawn, cached, 3);
                }
            }
}

TEST(TitleRendering, ChangesAfterACachedDrawingAreDrawn)
{
    // Without a colour of its own the text takes the item's default colour.
    QString const plain
        = html(QStringLiteral("<p style=\"font-family:'%1'; font-size:30px\">%2</p>").arg(family, block.repeated(4)));
    struct Case
    {
        char const* name;
        std::function<void(TitleItem&)> change;
        QString text;
    };
    for (Case const& c : {
             Case {"new text", [](TitleItem& item) { item.setHtml(html(paragraph("Other " + block + " words", 30))); },
                 titleHtml()},
             Case {"typed text",
                 [](TitleItem& item) {
                     QTextCursor cursor(item.document());
                     cursor.insertText(block + block);
                 },
                 titleHtml()},
             Case {"default colour", [](TitleItem& item) { item.setDefaultTextColor(Qt::red); }, plain},
             Case {"default font", [](TitleItem& item) { item.setFont(QFont(family, 20, QFont::Bold)); }, plain},
             Case {"text width", [](TitleItem& item) { item.setTextWidth(300); }, titleHtml()},
             Case {"moved by whole pixels", [](TitleItem& item) { item.moveBy(17, -9); }, titleHtml()},
             Case {"moved by a fraction", [](TitleItem& item) { item.moveBy(0.5, 0.25); }, titleHtml()},
         }) {
        SCOPED_TRACE(c.name);
        QImage const drawn = renderTitle(Title {0, NoCache}, c.change, c.text);
        QImage const cached = renderTitle(Title {0, DeviceCache}, c.change, c.text);
        expectSameAtProbes(drawn, cached, 3);
    }
}

} // namespace
