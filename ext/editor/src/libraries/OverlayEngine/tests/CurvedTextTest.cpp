#include "CurvedText/ArcTextPainter.h"
#include "TitleTestSupport.h"

#include <QAbstractTextDocumentLayout>
#include <QLineF>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace TitleTest;

namespace {

QString const block = QString(QChar(0x2588)); // a full block: ink over the whole character cell

// A document laid out as title items lay theirs out: on a 96 dpi picture, at a fixed width.
struct Document
{
    explicit Document(QString const& body, double width = 400)
    {
        applyCommonDPI(device);
        document.documentLayout()->setPaintDevice(&device);
        document.setHtml(html(body));
        document.setTextWidth(width);
    }
    QImage device {16, 16, QImage::Format_ARGB32};
    QTextDocument document;
};

double const pi = std::acos(-1.0);

QPointF bottomCentre(ArcTextPainter::CharDescr const& c)
{
    return c.transform.map(QPointF(c.rect.center().x(), c.rect.bottom()));
}

QPointF centre(ArcTextPainter::CharDescr const& c)
{
    return c.transform.map(c.rect.center());
}

// The placed characters of the text line that starts at `lineTop` (document y of its rectangle).
std::vector<ArcTextPainter::CharDescr> lineAt(ArcTextPainter const& painter, double lineTop)
{
    std::vector<ArcTextPainter::CharDescr> line;
    for (auto const& c : painter.characters())
        if (c.rect.width() > 0 && std::abs(c.rect.top() - lineTop) < 0.5)
            line.push_back(c);
    return line;
}

double lineHeight(QTextDocument& document, int blockNumber)
{
    return document.findBlockByNumber(blockNumber).layout()->lineAt(0).height();
}

double lineTop(QTextDocument& document, int blockNumber)
{
    return document.documentLayout()->blockBoundingRect(document.findBlockByNumber(blockNumber)).top();
}

TEST(CurvedText, RadiiFromMinusOneToOneExclusiveAreStraightAndPrepareNothing)
{
    struct Case
    {
        double radius;
        bool valid;
    };
    for (Case c : {Case {1, true}, Case {-1, true}, Case {3.5, true}, Case {-2, true}, Case {0.999, false},
             Case {-0.999, false}, Case {0.5, false}, Case {0, false}}) {
        SCOPED_TRACE(c.radius);
        EXPECT_EQ(ArcTextPainter::isRadiusValid(c.radius), c.valid);
        Document doc(paragraph("arc"));
        ArcTextPainter painter(&doc.document, c.radius);
        EXPECT_EQ(painter.characters().empty(), !c.valid);
        EXPECT_EQ(painter.boundingRect().isEmpty(), !c.valid);
    }
}

TEST(CurvedText, FirstLineStandsOnTheCircleOfItsRadiusAndArchesOverTheMiddle)
{
    for (double radius : {1.0, 1.5, 4.0}) {
        SCOPED_TRACE(radius);
        Document doc(paragraph(block.repeated(9), 30, " text-align:center;"));
        ASSERT_TRUE(usesTestFont(&doc.document));
        ArcTextPainter painter(&doc.document, radius);
        double const width = doc.document.documentLayout()->documentSize().width();
        double const g = radius * width / pi;

        auto const line = lineAt(painter, lineTop(doc.document, 0));
        ASSERT_EQ(line.size(), 9u);
        for (auto const& c : line)
            EXPECT_NEAR(QLineF(painter.arcCentre(), bottomCentre(c)).length(), g, 0.5);

        // What is drawn: every glyph has ink at its placed centre, the middle one higher than both ends.
        QRectF const box = painter.boundingRect();
        EXPECT_EQ(box.topLeft(), QPointF(0, 0));
        QImage image = transparentImage(box.size().toSize() + QSize(2, 2));
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            painter.paint(&p);
        }
        for (auto const& c : line)
            EXPECT_TRUE(inkAt(image, centre(c))) << centre(c).x() << "," << centre(c).y();
        QPointF const first = centre(line.front());
        QPointF const middle = centre(line[4]);
        QPointF const last = centre(line.back());
        EXPECT_LT(middle.y() + 2, first.y());
        EXPECT_LT(middle.y() + 2, last.y());
        // Nothing between the arc's ends at the height of the ends, below the middle glyph.
        EXPECT_TRUE(clearAt(image, QPointF(middle.x(), (first.y() + last.y()) / 2 + line[4].rect.height())));
    }
}

TEST(CurvedText, LinesLieOnConcentricArcsShrinkingByTheLaidLinesHeights)
{
    struct Case
    {
        char const* name;
        double radius;
        QString body;
    };
    QString const two = paragraph(block.repeated(6), 30) + paragraph(block.repeated(4), 20);
    QString const withEmpty = paragraph(block.repeated(6), 30) + paragraph("", 40) + paragraph(block.repeated(4), 20);
    for (Case const& c :
        {Case {"arch", 2.0, two}, Case {"sag", -2.0, two}, Case {"arch over an empty paragraph", 2.0, withEmpty},
            Case {"sag under an empty paragraph", -2.0, withEmpty}}) {
        SCOPED_TRACE(c.name);
        Document doc(c.body);
        ArcTextPainter painter(&doc.document, c.radius);
        int const lastBlock = doc.document.blockCount() - 1;
        double const width = doc.document.documentLayout()->documentSize().width();
        double const g = std::abs(c.radius) * width / pi;
        // Laid first: the top line over an arch, the bottom line under a sag; the other line's arc is
        // smaller by the height of the line laid second (arch) or first (sag); empty paragraphs add nothing.
        int const firstLaid = c.radius > 0 ? 0 : lastBlock;
        int const secondLaid = c.radius > 0 ? lastBlock : 0;
        double const step = lineHeight(doc.document, c.radius > 0 ? secondLaid : firstLaid);
        struct Expected
        {
            int blockNumber;
            double radius;
        };
        for (Expected e : {Expected {firstLaid, g}, Expected {secondLaid, g - step}}) {
            auto const line = lineAt(painter, lineTop(doc.document, e.blockNumber));
            ASSERT_FALSE(line.empty());
            for (auto const& ch : line)
                EXPECT_NEAR(QLineF(painter.arcCentre(), bottomCentre(ch)).length(), e.radius, 0.5)
                    << "block " << e.blockNumber;
        }
        // The sag hangs below its centre, the arch stands above it.
        auto const top = lineAt(painter, lineTop(doc.document, 0));
        EXPECT_EQ(bottomCentre(top.front()).y() < painter.arcCentre().y(), c.radius > 0);
    }
}

TEST(CurvedText, AlignmentPlacesTheLineAtTheArcsStartEndOrMiddle)
{
    double const radius = 1.2;
    double const width = 600;
    double const margin = 4; // the document's own margin, on both sides
    enum Where { Start, End, Middle };
    struct Case
    {
        char const* align;
        Where where;
    };
    for (Case c : {Case {"left", Start}, Case {"justify", Start}, Case {"right", End}, Case {"center", Middle}}) {
        SCOPED_TRACE(c.align);
        Document doc(paragraph(block.repeated(3), 24, QStringLiteral(" text-align:%1;").arg(c.align)), width);
        ArcTextPainter painter(&doc.document, radius);
        double const g = radius * width / pi;
        double const angle = 2 * std::asin(1 / radius); // radians
        double const arcLength = g * angle;
        double const startAngle = pi / 2 + angle / 2;
        // Distance along the arc from its left end to where a character's bottom centre stands.
        auto along = [&](ArcTextPainter::CharDescr const& ch) {
            QPointF const d = bottomCentre(ch) - painter.arcCentre();
            return (startAngle - std::atan2(-d.y(), d.x())) * g;
        };
        auto const line = lineAt(painter, lineTop(doc.document, 0));
        ASSERT_EQ(line.size(), 3u);
        double const half = line.front().rect.width() / 2;
        switch (c.where) {
        case Start:
            EXPECT_NEAR(along(line.front()), margin + half, 0.5);
            break;
        case End:
            EXPECT_NEAR(along(line.back()), arcLength - margin - half, 0.5);
            break;
        case Middle:
            EXPECT_NEAR((along(line.front()) + along(line.back())) / 2, arcLength / 2, 0.5);
            break;
        }
    }
}

TEST(CurvedText, BoundsAreAnnouncedOnlyWhenTheyChange)
{
    Document doc(paragraph("Title"));
    ArcTextPainter painter(&doc.document, 1.5);
    QSignalSpy changed(&painter, &ArcTextPainter::geometryChanged);
    QRectF const before = painter.boundingRect();

    painter.prepare();
    EXPECT_EQ(changed.count(), 0);

    QTextCursor cursor(&doc.document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText("s and more words");
    EXPECT_GE(changed.count(), 1);
    EXPECT_NE(painter.boundingRect(), before);
    EXPECT_EQ(painter.boundingRect().topLeft(), QPointF(0, 0));
}

TEST(CurvedText, AnEmptyDocumentPlacesNothingAndKeepsItsRectangle)
{
    Document doc("");
    ArcTextPainter painter(&doc.document, 1);
    QSizeF const size = doc.document.documentLayout()->documentSize();
    EXPECT_EQ(painter.boundingRect(), QRectF(QPointF(0, 0), size));
    for (auto const& c : painter.characters())
        EXPECT_TRUE(c.transform.isIdentity());
}

TEST(CurvedText, PaintingLeavesTheDocumentsLookAndContents)
{
    Document doc(paragraph("abc"));
    ArcTextPainter painter(&doc.document, 1);
    QString const before = doc.document.toHtml();
    QSignalSpy changed(&painter, &ArcTextPainter::geometryChanged);
    QImage image = transparentImage(QSize(400, 300));
    QPainter p(&image);
    painter.paint(&p);
    p.end();
    EXPECT_EQ(doc.document.toHtml(), before);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(painter.isPainting());
    // No character stays hidden: straight drawing of the document still shows ink.
    QImage straight = transparentImage(QSize(400, 300));
    QPainter s(&straight);
    doc.document.drawContents(&s);
    s.end();
    auto const chars = painter.characters();
    EXPECT_TRUE(inkAt(straight, chars[1].rect.center()) || inkAt(straight, chars[0].rect.center()));
}

} // namespace
