#include <gfxsvg/SvgItem.h>

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QDomElement>

namespace {
QDomElement firstElement(QString const& svg, QString const& name)
{
    QDomDocument document;
    document.setContent(svg);
    return document.elementsByTagName(name).item(0).toElement();
}
} // namespace

TEST(SvgItem, PaintedFillsAndOutlinesTakeTheColoursAndNoneStaysNone)
{
    SvgItem item(QStringLiteral("<svg><text fill=\"#00ff00\" stroke=\"none\">A</text>"
                                "<rect style=\"fill:blue;stroke:#123456;stroke-opacity:1\"/></svg>"));
    item.setFillColor(QColor(255, 0, 0, 128));
    item.setOutlineColor(QColor(0, 0, 255));
    QString const text = item.toSvgText();

    QDomElement const label = firstElement(text, QStringLiteral("text"));
    EXPECT_EQ(label.attribute(QStringLiteral("fill")), QStringLiteral("#ff0000"));
    EXPECT_NEAR(label.attribute(QStringLiteral("fill-opacity")).toDouble(), 128 / 255.0, 1e-3);
    EXPECT_EQ(label.attribute(QStringLiteral("stroke")), QStringLiteral("none"));
    EXPECT_EQ(label.text(), QStringLiteral("A"));
    QDomElement const rect = firstElement(text, QStringLiteral("rect"));
    EXPECT_EQ(rect.attribute(QStringLiteral("style")),
        QStringLiteral("fill:#ff0000;stroke:#0000ff;stroke-opacity:1;fill-opacity:0.502"));
}

TEST(SvgItem, FillGoesToTheDocumentElementWhenNothingSetsOne)
{
    SvgItem item(QStringLiteral("<svg><text>A</text></svg>"));
    item.setFillColor(QColor(Qt::red));
    item.setOutlineColor(QColor(Qt::blue));
    QDomElement const root = firstElement(item.toSvgText(), QStringLiteral("svg"));
    EXPECT_EQ(root.attribute(QStringLiteral("fill")), QStringLiteral("#ff0000"));
    EXPECT_FALSE(root.hasAttribute(QStringLiteral("stroke")));
}

TEST(SvgItem, TextThatIsNotSvgComesBackUnchanged)
{
    for (QString const& text : {QString(), QStringLiteral("plain words"), QStringLiteral("<html/>")}) {
        SvgItem item(text);
        item.setFillColor(QColor(Qt::red));
        EXPECT_EQ(item.toSvgText(), text);
    }
}
