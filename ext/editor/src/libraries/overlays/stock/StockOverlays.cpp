// Writes the stock title, callout and sticker presets as preset bundles into "titles", "callouts"
// and "stickers" below the folder given as the only argument (the program's stock folder). Each
// bundle gets a preview drawn from its own items.
#include "overlays/Categories.h"

#include "EditorCollection/CollectionID.h"
#include "Overlay/Item.h"
#include "Overlay/Preset.h"
#include "PersistentCollection/PersistentItem.h"
#include "Bundle/PresetBundle.h"
#include "Types/Image.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QTransform>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Item transforms are stored for a frame of this size.
constexpr double kFrameWidth = 1280;
constexpr double kFrameHeight = 720;
constexpr int kPreviewWidth = 160;
constexpr int kPreviewHeight = 90;

enum Kind { Title = 1, Callout = 2, Sticker = 3 };

Overlay::Item placed(Overlay::Item::Type type, QString const& text, QPointF const& at, std::string const& role)
{
    Overlay::Item item;
    item.type = type;
    item.text = text.toUtf8().toStdString();
    item.transform = Types::Transform::fromQTransform(QTransform::fromTranslate(at.x(), at.y()));
    item.scriptRole = role;
    return item;
}

// One paragraph of rich text, `width` wide, its top left corner at `at`.
Overlay::Item text(QString const& words, double points, QString const& colour, QPointF const& at, double width,
    std::string const& role = {}, bool bold = false)
{
    QString const html
        = QStringLiteral("<p align=\"center\" style=\"margin:0\"><span style=\"font-family:'Sans Serif'; "
                         "font-size:%1pt; font-weight:%2; color:%3;\">%4</span></p>")
              .arg(points)
              .arg(bold ? 700 : 400)
              .arg(colour, words.toHtmlEscaped());
    Overlay::Item item = placed(Overlay::Item::Text, html, at, role);
    item.textWidth = width;
    return item;
}

// An SVG picture of `size`, drawn in a view box of the same size, its top left corner at `at`.
Overlay::Item picture(QSize const& size, QString const& body, QPointF const& at, std::string const& role = {})
{
    QString const svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                                       "viewBox=\"0 0 %1 %2\">%3</svg>")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(body);
    return placed(Overlay::Item::Svg, svg, at, role);
}

struct Stock
{
    Kind kind;
    std::string tag;
    std::string category;
    QString name; // what the catalogue shows
    QString description;
    std::string script;
    std::vector<Overlay::Item> items;
};

// Titles: plain words on the frame, animated by the title scripts.
std::vector<Stock> titles()
{
    using Overlay::Item;
    return {
        {Title, "SimpleText", Overlay::BASIC, QStringLiteral("Simple text"),
            QStringLiteral("One line of text that fades in and out"), "TitleStandard",
            {text(QStringLiteral("Your Title"), 54, QStringLiteral("#ffffff"), {140, 300}, 1000, "Fade In Out", true)}},
        {Title, "Credits", Overlay::BASIC, QStringLiteral("Credits"),
            QStringLiteral("A role and a name that roll up together"), "Credits",
            {text(QStringLiteral("Directed by"), 28, QStringLiteral("#d0d0d0"), {240, 300}, 800),
                text(QStringLiteral("Your Name"), 44, QStringLiteral("#ffffff"), {240, 360}, 800, {}, true)}},
        {Title, "Typed Line", Overlay::ARTISTIC, QStringLiteral("Typed line"),
            QStringLiteral("Text that appears letter by letter"), "Empty",
            {text(QStringLiteral("Once upon a time"), 40, QStringLiteral("#f4e8c8"), {190, 320}, 900, "Typewriter")}},
        {Title, "Opening Lines", Overlay::INTRO, QStringLiteral("Opening lines"),
            QStringLiteral("A title and a subtitle that slide into place"), "Simple4",
            {text(QStringLiteral("The Beginning"), 60, QStringLiteral("#ffffff"), {140, 260}, 1000, {}, true),
                text(QStringLiteral("a short film"), 30, QStringLiteral("#ffd27a"), {140, 370}, 1000)}},
        {Title, "Name Bar", Overlay::SHAPES_WITH_TEXT, QStringLiteral("Name bar"),
            QStringLiteral("A name on a coloured bar in the lower third"), "Text With Line",
            {picture({560, 110},
                 QStringLiteral("<rect x=\"0\" y=\"0\" width=\"560\" height=\"110\" rx=\"8\" fill=\"#1f5fa8\" "
                                "fill-opacity=\"0.85\"/><rect x=\"0\" y=\"0\" width=\"14\" height=\"110\" "
                                "fill=\"#ffb000\"/>"),
                 {80, 520}),
                text(QStringLiteral("Firstname Lastname"), 30, QStringLiteral("#ffffff"), {100, 528}, 520, {}, true),
                text(QStringLiteral("what they do"), 20, QStringLiteral("#dce8f5"), {100, 580}, 520)}},
    };
}

// Callouts: shapes that point at or mark a part of the frame.
std::vector<Stock> callouts()
{
    return {
        {Callout, "Arrow3", Overlay::SHAPES, QStringLiteral("Arrow"), QStringLiteral("A thick arrow pointing right"),
            "CalloutStandard",
            {picture({300, 140},
                QStringLiteral("<path d=\"M 10 45 L 190 45 L 190 10 L 290 70 L 190 130 L 190 95 L 10 95 Z\" "
                               "fill=\"#e8402a\" stroke=\"#ffffff\" stroke-width=\"6\" stroke-linejoin=\"round\"/>"),
                {490, 290}, "Fade In Out")}},
        {Callout, "ShapeRoundedRect", Overlay::SHAPES, QStringLiteral("Rounded frame"),
            QStringLiteral("A rounded frame around something to show"), "CalloutStandard",
            {picture({400, 260},
                QStringLiteral("<rect x=\"8\" y=\"8\" width=\"384\" height=\"244\" rx=\"36\" fill=\"none\" "
                               "stroke=\"#2ab0e8\" stroke-width=\"12\"/>"),
                {440, 230}, "Fade In Out")}},
        {Callout, "Speech Bubble", Overlay::SHAPES, QStringLiteral("Speech bubble"),
            QStringLiteral("A bubble with words in it"), "CalloutStandard",
            {picture({420, 240},
                 QStringLiteral("<path d=\"M 30 10 L 390 10 Q 410 10 410 30 L 410 150 Q 410 170 390 170 L 150 170 "
                                "L 80 230 L 95 170 L 30 170 Q 10 170 10 150 L 10 30 Q 10 10 30 10 Z\" "
                                "fill=\"#ffffff\" stroke=\"#303030\" stroke-width=\"6\" stroke-linejoin=\"round\"/>"),
                 {430, 220}, "Fade In Out"),
                text(QStringLiteral("Look here!"), 30, QStringLiteral("#202020"), {450, 270}, 380, "Fade In Out",
                    true)}},
        {Callout, "HighlightRectYellow", Overlay::HIGHLIGHTERS, QStringLiteral("Yellow highlight"),
            QStringLiteral("A see-through yellow band over a line of the picture"), "CalloutStandard",
            {picture({520, 90},
                QStringLiteral("<rect x=\"0\" y=\"0\" width=\"520\" height=\"90\" rx=\"6\" fill=\"#ffe600\" "
                               "fill-opacity=\"0.45\"/>"),
                {380, 315}, "Fade In Out")}},
        {Callout, "SketchIdealOval", Overlay::SKETCH, QStringLiteral("Sketched circle"),
            QStringLiteral("A circle drawn by hand around something"), "CalloutAnimated",
            {picture({380, 240},
                QStringLiteral("<path d=\"M 200 22 C 320 18 372 70 366 124 C 360 186 282 222 188 220 "
                               "C 90 218 16 182 14 118 C 12 62 80 24 176 26 C 214 27 246 34 268 46\" fill=\"none\" "
                               "stroke=\"#e02a6a\" stroke-width=\"9\" stroke-linecap=\"round\"/>"),
                {450, 240}, "Fade In Out")}},
    };
}

// Stickers: small pictures.
std::vector<Stock> stickers()
{
    return {
        {Sticker, "Idea", "category_education", QStringLiteral("Idea"), QStringLiteral("A glowing light bulb"), "Empty",
            {picture({200, 240},
                QStringLiteral("<circle cx=\"100\" cy=\"90\" r=\"70\" fill=\"#ffd400\" stroke=\"#c89200\" "
                               "stroke-width=\"6\"/><path d=\"M 70 150 L 130 150 L 124 190 L 76 190 Z\" "
                               "fill=\"#ffd400\" stroke=\"#c89200\" stroke-width=\"6\"/><rect x=\"74\" y=\"194\" "
                               "width=\"52\" height=\"14\" rx=\"4\" fill=\"#8a8a8a\"/><rect x=\"80\" y=\"212\" "
                               "width=\"40\" height=\"14\" rx=\"4\" fill=\"#6e6e6e\"/><path d=\"M 70 80 Q 100 40 130 "
                               "80\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"8\" stroke-linecap=\"round\"/>"),
                {540, 240}, "Fade In Out")}},
        {Sticker, "Like", "category_emoji", QStringLiteral("Like"), QStringLiteral("A red heart"), "Empty",
            {picture({220, 200},
                QStringLiteral("<path d=\"M 110 190 C 40 140 6 100 10 60 C 14 24 44 8 70 10 C 90 12 104 26 110 "
                               "44 C 116 26 130 12 150 10 C 176 8 206 24 210 60 C 214 100 180 140 110 190 Z\" "
                               "fill=\"#e8283c\" stroke=\"#a01020\" stroke-width=\"6\"/>"),
                {530, 260}, "Fade In Out")}},
        {Sticker, "Clock", "category_objects", QStringLiteral("Clock"), QStringLiteral("A wall clock"), "Empty",
            {picture({220, 220},
                QStringLiteral("<circle cx=\"110\" cy=\"110\" r=\"100\" fill=\"#ffffff\" stroke=\"#303848\" "
                               "stroke-width=\"12\"/><path d=\"M 110 110 L 110 40 M 110 110 L 160 130\" "
                               "stroke=\"#303848\" stroke-width=\"10\" stroke-linecap=\"round\"/><circle "
                               "cx=\"110\" cy=\"110\" r=\"9\" fill=\"#e8402a\"/>"),
                {530, 250}, "Fade In Out")}},
        {Sticker, "Travel_luggage", "category_travel", QStringLiteral("Suitcase"),
            QStringLiteral("A suitcase ready to travel"), "Empty",
            {picture({240, 220},
                QStringLiteral("<rect x=\"85\" y=\"10\" width=\"70\" height=\"40\" rx=\"12\" fill=\"none\" "
                               "stroke=\"#5a3a1a\" stroke-width=\"10\"/><rect x=\"10\" y=\"44\" width=\"220\" "
                               "height=\"166\" rx=\"18\" fill=\"#c8702a\" stroke=\"#5a3a1a\" stroke-width=\"8\"/>"
                               "<rect x=\"60\" y=\"44\" width=\"16\" height=\"166\" fill=\"#8a4a1a\"/><rect "
                               "x=\"164\" y=\"44\" width=\"16\" height=\"166\" fill=\"#8a4a1a\"/>"),
                {520, 250}, "Fade In Out")}},
        {Sticker, "Coin_Dollar", "category_business", QStringLiteral("Coin"), QStringLiteral("A golden coin"), "Empty",
            {picture({200, 200},
                QStringLiteral("<circle cx=\"100\" cy=\"100\" r=\"92\" fill=\"#f2b705\" stroke=\"#a67c00\" "
                               "stroke-width=\"8\"/><circle cx=\"100\" cy=\"100\" r=\"70\" fill=\"none\" "
                               "stroke=\"#a67c00\" stroke-width=\"4\"/><path d=\"M 128 68 Q 100 50 76 66 Q 60 84 "
                               "100 98 Q 140 112 124 134 Q 100 150 70 132 M 100 44 L 100 156\" fill=\"none\" "
                               "stroke=\"#7a5a00\" stroke-width=\"12\" stroke-linecap=\"round\"/>"),
                {540, 260}, "Fade In Out")}},
        {Sticker, "Globe", "category_education", QStringLiteral("Globe"), QStringLiteral("The earth with its lines"),
            "Empty",
            {picture({220, 220},
                QStringLiteral("<circle cx=\"110\" cy=\"110\" r=\"100\" fill=\"#3a8fd8\" stroke=\"#1a4f88\" "
                               "stroke-width=\"8\"/><ellipse cx=\"110\" cy=\"110\" rx=\"45\" ry=\"100\" "
                               "fill=\"none\" stroke=\"#d8ecff\" stroke-width=\"5\"/><path d=\"M 10 110 L 210 110 "
                               "M 26 60 L 194 60 M 26 160 L 194 160 M 110 10 L 110 210\" stroke=\"#d8ecff\" "
                               "stroke-width=\"5\"/>"),
                {530, 250}, "Fade In Out")}},
    };
}

// Where an item lies on the frame.
QRectF bounds(Overlay::Item const& item, QTextDocument& document, QSvgRenderer& renderer)
{
    QTransform const transform = item.transform.toQTransform();
    QString const content = QString::fromUtf8(item.text.c_str());
    if (item.type == Overlay::Item::Text) {
        document.setHtml(content);
        document.setTextWidth(item.textWidth);
        return transform.mapRect(QRectF(QPointF(), document.size()));
    }
    renderer.load(content.toUtf8());
    return transform.mapRect(QRectF(QPointF(), renderer.defaultSize()));
}

void draw(QPainter& painter, Overlay::Item const& item, QTextDocument& document, QSvgRenderer& renderer)
{
    painter.save();
    painter.setTransform(item.transform.toQTransform(), true);
    QString const content = QString::fromUtf8(item.text.c_str());
    if (item.type == Overlay::Item::Text) {
        document.setHtml(content);
        document.setTextWidth(item.textWidth);
        document.drawContents(&painter);
    } else {
        renderer.load(content.toUtf8());
        renderer.render(&painter, QRectF(QPointF(), renderer.defaultSize()));
    }
    painter.restore();
}

// The items on a dark ground, the part of the frame they cover filling the picture; titles keep at
// least half the frame around them, so that their words are seen in place.
QImage preview(Stock const& stock)
{
    QTextDocument document;
    QSvgRenderer renderer;
    QRectF content;
    for (Overlay::Item const& item : stock.items)
        content |= bounds(item, document, renderer);
    content.adjust(-24, -24, 24, 24);
    double const aspect = double(kPreviewWidth) / kPreviewHeight;
    QSizeF size = content.size();
    if (stock.kind == Title)
        size = size.expandedTo(QSizeF(kFrameWidth, kFrameHeight) / 2);
    if (size.width() < size.height() * aspect)
        size.setWidth(size.height() * aspect);
    else
        size.setHeight(size.width() / aspect);
    QRectF shown(QPointF(), size);
    shown.moveCenter(content.center());

    QImage image(kPreviewWidth, kPreviewHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    QLinearGradient ground(0, 0, 0, kPreviewHeight);
    ground.setColorAt(0, QColor(52, 58, 70));
    ground.setColorAt(1, QColor(24, 26, 32));
    painter.fillRect(image.rect(), ground);
    painter.scale(kPreviewWidth / shown.width(), kPreviewHeight / shown.height());
    painter.translate(-shown.topLeft());
    for (Overlay::Item const& item : stock.items)
        draw(painter, item, document, renderer);
    painter.end();
    return image;
}

bool write(QString const& folder, Stock const& stock, std::string const& collectionId)
{
    Overlay::Preset preset;
    preset.type = stock.kind;
    preset.tag = stock.tag;
    preset.description = stock.tag + "_Desc";
    preset.scriptId = stock.script;
    preset.items.assign(stock.items.begin(), stock.items.end());
    Types::Image const picture(QPixmap::fromImage(preview(stock)));

    EditorCollection::PersistentItem<Overlay::Preset> item;
    item.item = &preset;
    item.preview = &picture;
    item.categories = {stock.category};
    item.collectionId = collectionId;
    item.customStrings = {{preset.tag, stock.name.toUtf8().toStdString()},
        {preset.description, stock.description.toUtf8().toStdString()}};
    return Bundle::store(QDir(folder).filePath(QString::fromStdString(stock.tag).replace(' ', '_')), &item);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <stock folder>\n", argv[0]);
        return 2;
    }
    QDir const stock(QString::fromLocal8Bit(argv[1]));
    std::map<QString, std::pair<std::string, std::vector<Stock>>> const catalogues = {
        {QStringLiteral("titles"), {EditorCollection::CollectionID::TITLES, titles()}},
        {QStringLiteral("callouts"), {EditorCollection::CollectionID::CALLOUTS, callouts()}},
        {QStringLiteral("stickers"), {EditorCollection::CollectionID::STICKERS, stickers()}},
    };
    for (auto const& [name, catalogue] : catalogues) {
        // These folders hold only what this tool writes: a preset it no longer makes must not stay.
        QString const folder = stock.filePath(name);
        QDir(folder).removeRecursively();
        for (Stock const& preset : catalogue.second) {
            if (!write(folder, preset, catalogue.first)) {
                std::fprintf(stderr, "could not write the stock preset %s\n", preset.tag.c_str());
                return 1;
            }
        }
    }
    return 0;
}
