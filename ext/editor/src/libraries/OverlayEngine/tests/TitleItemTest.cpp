#include "TitleItem/TitleItem.h"
#include "TitleTestSupport.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace TitleTest;

namespace {

QString const block = QString(QChar(0x2588));

// A title item on a real view, driven through the window system as a user would.
class TitleItemOnView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scene.setSceneRect(0, 0, 800, 400);
        view.setScene(&scene);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(800, 400);
        item = new TitleItem(QSizeF(800, 400));
        item->setHtml(html(paragraph("alpha beta gamma", 30)));
        item->setPos(100, 100);
        scene.addItem(item);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        view.setFocus();
        ASSERT_TRUE(usesTestFont(item->document()));
    }

    QPoint windowPoint(QPointF const& scenePoint) const
    {
        return view.viewport()->mapTo(&view, view.mapFromScene(scenePoint));
    }

    // The middle of `word` in the item's first line, in scene coordinates.
    QPointF wordInScene(QString const& word) const
    {
        QTextBlock const first = item->document()->begin();
        QTextLine const line = first.layout()->lineAt(0);
        int const start = first.text().indexOf(word);
        QPointF const origin = first.layout()->position();
        double const x = (line.cursorToX(start) + line.cursorToX(start + word.length())) / 2;
        return item->mapToScene(origin + QPointF(x, line.y() + line.height() / 2));
    }

    void doubleClick(QPointF const& scenePoint)
    {
        QTest::mouseDClick(view.windowHandle(), Qt::LeftButton, {}, windowPoint(scenePoint));
    }

    void click(QPointF const& scenePoint, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(view.windowHandle(), button, {}, windowPoint(scenePoint));
    }

    QPointF const emptyPlace {700, 350};

    QGraphicsScene scene;
    QGraphicsView view;
    TitleItem* item = nullptr;
};

TEST_F(TitleItemOnView, DoubleClickEntersEditingAtTheClickedWord)
{
    EXPECT_EQ(int(item->textInteractionFlags()), int(Qt::NoTextInteraction));
    doubleClick(wordInScene("beta"));
    EXPECT_TRUE(item->isEditable());
    EXPECT_EQ(int(item->textInteractionFlags()), 19);
    EXPECT_TRUE(item->hasFocus());
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(item->textCursor().selectedText(), "beta");
}

TEST_F(TitleItemOnView, TypingAndThenClickingElsewhereEndsTheEditWithOneReport)
{
    QSignalSpy edited(item, &TitleItem::contentEdited);
    doubleClick(wordInScene("beta"));
    QTest::keyClicks(&view, "delta");
    EXPECT_EQ(edited.count(), 0);
    EXPECT_EQ(item->toPlainText(), "alpha delta gamma");

    click(emptyPlace);
    EXPECT_FALSE(item->isEditable());
    EXPECT_FALSE(item->textCursor().hasSelection());
    EXPECT_EQ(edited.count(), 1);

    click(emptyPlace);
    EXPECT_EQ(edited.count(), 1);
}

TEST_F(TitleItemOnView, FocusLeavingTheSceneKeepsTheEditButReportsWhatWasTyped)
{
    struct Case
    {
        char const* name;
        bool popup;
    };
    for (Case c : {Case {"the text's context menu", true}, Case {"another window", false}}) {
        SCOPED_TRACE(c.name);
        item->setHtml(html(paragraph("alpha beta gamma", 30)));
        QSignalSpy edited(item, &TitleItem::contentEdited);
        doubleClick(wordInScene("alpha"));
        ASSERT_TRUE(item->isEditable());
        QTest::keyClicks(&view, "x");

        QLineEdit other;
        QPointer<QWidget> popup;
        if (c.popup) {
            // The text's own context menu.
            click(wordInScene("gamma"), Qt::RightButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return (popup = QApplication::activePopupWidget()) != nullptr; }));
        } else {
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return edited.count() == 1; }));
        EXPECT_TRUE(item->isEditable());

        if (popup)
            popup->close();
        other.close();
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        EXPECT_TRUE(item->isEditable());
        QTest::keyClicks(&view, "y");
        click(emptyPlace);
        EXPECT_FALSE(item->isEditable());
        EXPECT_EQ(edited.count(), 2);
        EXPECT_EQ(item->toPlainText(), "xy beta gamma");
    }
}

TEST_F(TitleItemOnView, ReadOnlyBlocksEnteringAndClearingItEndsAnEdit)
{
    item->setReadOnly(true);
    doubleClick(wordInScene("beta"));
    EXPECT_FALSE(item->isEditable());
    EXPECT_EQ(int(item->textInteractionFlags()), int(Qt::NoTextInteraction));
    item->setEditable(true);
    EXPECT_FALSE(item->isEditable());

    item->setReadOnly(false);
    doubleClick(wordInScene("beta"));
    ASSERT_TRUE(item->isEditable());
    ASSERT_TRUE(item->textCursor().hasSelection());

    item->setReadOnly(true);
    EXPECT_TRUE(item->isEditable());
    item->setReadOnly(false);
    EXPECT_FALSE(item->isEditable());
    EXPECT_FALSE(item->textCursor().hasSelection());
}

TEST_F(TitleItemOnView, TheReportedFormatFollowsTheCursorWhileEditingAndTheStartOtherwise)
{
    item->setHtml(html(paragraph("<b>alpha</b> beta gamma", 30)));
    std::vector<bool> bold;
    QObject::connect(item, &TitleItem::currentCharFormatChanged, item,
        [&](QTextCharFormat const& format) { bold.push_back(format.fontWeight() > QFont::Normal); });
    EXPECT_GT(item->currentCharFormat().fontWeight(), QFont::Normal);

    doubleClick(wordInScene("beta"));
    ASSERT_TRUE(item->isEditable());
    click(emptyPlace);
    EXPECT_EQ(bold, (std::vector<bool> {false, true}));
}

TEST_F(TitleItemOnView, AnArcItemIsStraightWhileEditingOrSelectingAndReportsEachSwitch)
{
    item->setHtml(html(paragraph(block.repeated(7), 30)));
    item->setTextWidth(400);
    QSignalSpy geometry(item, &TitleItem::geometryChanged);
    QRectF const straight = item->boundingRect();
    item->setArcRadius(1);
    EXPECT_EQ(geometry.count(), 0);
    QRectF const arc = item->boundingRect();
    ASSERT_NE(arc, straight);

    // The first glyph's middle on the straight line: the arc starts far below it.
    QTextLine const line = item->document()->begin().layout()->lineAt(0);
    QPointF const origin = item->document()->begin().layout()->position();
    QPointF const firstGlyph = item->mapToScene(origin + QPointF(line.cursorToX(0) + 6, line.y() + line.height() / 2));
    auto drawn = [&] { return render(scene, QSize(800, 400)); };
    QImage image = drawn();
    EXPECT_FALSE(inkAt(image, firstGlyph));

    // Any ink of the arc will do for the double click.
    QPointF onArc;
    QRectF const arcInScene = item->mapRectToScene(arc);
    for (int y = int(arcInScene.top()); y < arcInScene.bottom() && onArc.isNull(); ++y)
        for (int x = int(arcInScene.left()); x < arcInScene.right() && onArc.isNull(); ++x)
            if (inkAt(image, QPointF(x, y)) && inkAt(image, QPointF(x + 3, y + 3)))
                onArc = QPointF(x + 1.5, y + 1.5);
    ASSERT_FALSE(onArc.isNull());
    doubleClick(onArc);
    ASSERT_TRUE(item->isEditable());
    EXPECT_EQ(geometry.count(), 1);
    EXPECT_EQ(item->boundingRect(), straight);
    EXPECT_TRUE(inkAt(drawn(), firstGlyph));

    click(emptyPlace);
    EXPECT_EQ(geometry.count(), 2);
    EXPECT_EQ(item->boundingRect(), arc);
    EXPECT_FALSE(inkAt(drawn(), firstGlyph));

    QTextCursor selection(item->document());
    selection.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 2);
    item->setTextCursor(selection);
    EXPECT_FALSE(item->paintOnArcRequired());
    EXPECT_EQ(item->boundingRect(), straight);
    EXPECT_TRUE(inkAt(drawn(), firstGlyph));
    item->clearSelection();
    EXPECT_EQ(item->boundingRect(), arc);
}

// Painting on the arc re-highlights the document one character at a time; that must not read as a change
// of the title, which would ask for the next repaint from within each one.
TEST_F(TitleItemOnView, DrawingOnTheArcAsksForNoFurtherRepaint)
{
    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    QSignalSpy edited(item, &TitleItem::contentEdited);
    QSignalSpy geometry(item, &TitleItem::geometryChanged);
    item->setArcRadius(1.5);
    view.viewport()->installEventFilter(&counter);
    view.viewport()->update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }));
    // A repaint loop would paint again on every turn of the event loop.
    QTest::qWait(300);
    EXPECT_LE(counter.paints, 2);
    EXPECT_EQ(geometry.count(), 0);
    doubleClick(emptyPlace);
    EXPECT_EQ(edited.count(), 0);
}

TEST_F(TitleItemOnView, HoveringDrawsAFrameEvenWithoutAStylingObject)
{
    ASSERT_EQ(item->stylingObject(), nullptr);
    QRectF const bounds = item->mapRectToScene(item->boundingRect());
    // Just inside the left edge, level with the text's middle: background, then the frame's dark base.
    QPoint const edge = view.mapFromScene(QPointF(bounds.left() + 1, bounds.center().y()));
    auto edgeGrey = [&] { return qGray(view.viewport()->grab().toImage().pixel(edge)); };
    QTest::mouseMove(view.windowHandle(), windowPoint(emptyPlace));
    int const before = edgeGrey();

    QTest::mouseMove(view.windowHandle(), windowPoint(wordInScene("beta")));
    int hovered = before;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (hovered = edgeGrey()) < before - 60; }));
    QTest::mouseMove(view.windowHandle(), windowPoint(emptyPlace));
    int const after = edgeGrey();

    EXPECT_GT(before, 200);
    EXPECT_LT(hovered, before - 60);
    EXPECT_EQ(after, before);
}

TEST_F(TitleItemOnView, PastedRichTextKeepsItsFormatOnlyWhileRichTextIsAccepted)
{
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        item->setHtml(html(paragraph("alpha beta gamma", 30)));
        item->setAcceptRichText(accept);
        EXPECT_EQ(item->acceptRichText(), accept);
        auto* mime = new QMimeData;
        mime->setHtml("<b>bold</b>");
        mime->setText("bold");
        QApplication::clipboard()->setMimeData(mime);

        doubleClick(wordInScene("beta"));
        ASSERT_TRUE(item->isEditable());
        QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(item->toPlainText(), "alpha bold gamma");
        QTextCursor cursor(item->document());
        cursor.setPosition(8);
        EXPECT_EQ(cursor.charFormat().fontWeight() > QFont::Normal, accept);
        click(emptyPlace);
    }
}

TEST_F(TitleItemOnView, OnlyLeftDragsOfAMovableItemReportAMove)
{
    struct Case
    {
        char const* name;
        Qt::MouseButton button;
        QPointF shift;
        bool movable;
        int moves;
    };
    for (Case const& c : {Case {"left drag", Qt::LeftButton, {40, 10}, true, 1},
             Case {"left click in place", Qt::LeftButton, {0, 0}, true, 0},
             Case {"right drag", Qt::RightButton, {40, 10}, true, 0},
             Case {"left drag of a fixed item", Qt::LeftButton, {40, 10}, false, 0}}) {
        SCOPED_TRACE(c.name);
        item->setPos(100, 100);
        item->setFlag(QGraphicsItem::ItemIsMovable, c.movable);
        QSignalSpy moved(item, &TitleItem::itemMoved);
        QPointF const start = wordInScene("alpha");
        QTest::mousePress(view.windowHandle(), c.button, {}, windowPoint(start));
        QTest::mouseMove(view.windowHandle(), windowPoint(start + c.shift / 2));
        QTest::mouseMove(view.windowHandle(), windowPoint(start + c.shift));
        QTest::mouseRelease(view.windowHandle(), c.button, {}, windowPoint(start + c.shift));
        EXPECT_EQ(moved.count(), c.moves);
        EXPECT_EQ(item->pos() != QPointF(100, 100), c.moves == 1);
    }
}

// Title HTML comes from project and preset files; an image it names on disk must not be read.
TEST(TitleItemResources, ImagesAreTakenOnlyFromQtResources)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString const png = dir.filePath("red.png");
    QImage red(60, 60, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(png));
    // An image every Qt widgets build carries.
    QString const resource = QStringLiteral(":/qt-project.org/styles/commonstyle/images/standardbutton-apply-32.png");
    ASSERT_TRUE(QFile::exists(resource));

    struct Case
    {
        char const* name;
        QString source;
        QUrl base;
        bool drawn;
    };
    for (Case const& c :
        {Case {"absolute path", png, {}, false}, Case {"file URL", QUrl::fromLocalFile(png).toString(), {}, false},
            Case {"name relative to the document's base", "red.png", QUrl::fromLocalFile(dir.path() + "/"), false},
            Case {"Qt resource", resource, {}, true}}) {
        SCOPED_TRACE(c.name);
        QGraphicsScene scene(0, 0, 200, 200);
        auto* item = new TitleItem(QSizeF(200, 200));
        scene.addItem(item);
        item->document()->setBaseUrl(c.base);
        item->setHtml(
            html(QStringLiteral("<p><img src=\"%1\" width=\"32\" height=\"32\"></p>").arg(c.source.toHtmlEscaped())));
        QImage const image = render(scene, QSize(200, 200));
        int inked = 0;
        int redPixels = 0;
        for (int y = 0; y < 60; y += 2)
            for (int x = 0; x < 60; x += 2) {
                QRgb const p = image.pixel(x, y);
                inked += qAlpha(p) > 0;
                redPixels += qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60 && qAlpha(p) > 200;
            }
        EXPECT_EQ(redPixels, 0);
        EXPECT_EQ(inked > 0, c.drawn);
    }
}

TEST(TitleItemProperties, CacheTypeIsAPropertyWritableByNumberOrValue)
{
    TitleItem item(QSizeF(100, 100));
    EXPECT_NE(QMetaType::type("CacheType"), 0);
    EXPECT_EQ(item.cacheType(), NoCache);
    EXPECT_TRUE(item.setProperty("cacheType", QVariant::fromValue(DeviceCache)));
    EXPECT_EQ(item.cacheType(), DeviceCache);
    EXPECT_TRUE(item.setProperty("cacheType", 4));
    EXPECT_EQ(item.cacheType(), DeviceMultiCache);
    EXPECT_EQ(item.property("cacheType").value<CacheType>(), DeviceMultiCache);
}

TEST(TitleItemProperties, OnlyRadiiFromOneOutwardsBendTheText)
{
    struct Case
    {
        double radius;
        double kept;
    };
    for (Case c : {Case {0.5, 0}, Case {-0.5, 0}, Case {0.999, 0}, Case {1, 1}, Case {-1, -1}, Case {2.5, 2.5}}) {
        SCOPED_TRACE(c.radius);
        TitleItem item(QSizeF(400, 100));
        item.setHtml(html(paragraph("bend me")));
        QRectF const straight = item.boundingRect();
        item.setArcRadius(c.radius);
        EXPECT_EQ(item.arcRadius(), c.kept);
        EXPECT_EQ(item.paintOnArcRequired(), c.kept != 0);
        EXPECT_EQ(item.boundingRect() == straight, c.kept == 0);
    }
}

TEST(TitleItemProperties, ADocumentHandedInOutlivesTheItem)
{
    QTextDocument document;
    {
        TitleItem item(QSizeF(300, 100), &document);
        item.setArcRadius(2);
        item.setHtml(html(paragraph("kept")));
        EXPECT_EQ(item.document(), &document);
    }
    // Laying the document out again must not touch the item's measuring picture or highlighter.
    document.setHtml(html(paragraph("still here, and longer")));
    EXPECT_GT(document.documentLayout()->documentSize().width(), 0);
    EXPECT_EQ(document.toPlainText(), "still here, and longer");
}

} // namespace
