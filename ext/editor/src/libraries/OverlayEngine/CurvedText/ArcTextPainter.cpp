#include "CurvedText/ArcTextPainter.h"

#include <QAbstractTextDocumentLayout>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextLayout>

#include <cmath>

namespace {

// Equal when the difference is below a part in 10^12 of the smaller magnitude (exact zeros included).
bool fuzzyEqual(double a, double b)
{
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

bool fuzzyEqual(QRectF const& a, QRectF const& b)
{
    return fuzzyEqual(a.x(), b.x()) && fuzzyEqual(a.y(), b.y()) && fuzzyEqual(a.width(), b.width())
        && fuzzyEqual(a.height(), b.height());
}

struct TextLine
{
    int start = 0;
    double height = 0;
    int alignment = Qt::AlignLeft;
};

double const pi = std::acos(-1.0);

} // namespace

ArcTextPainter::PaintByOneHighlighter::PaintByOneHighlighter(QTextDocument* document)
    // Not parented to the document: its painter owns it.
    : QSyntaxHighlighter(static_cast<QObject*>(nullptr))
{
    setDocument(document);
}

ArcTextPainter::PaintByOneHighlighter::~PaintByOneHighlighter() = default;

void ArcTextPainter::PaintByOneHighlighter::setCurrentVisibleChar(int position)
{
    m_visibleChar = position;
}

void ArcTextPainter::PaintByOneHighlighter::highlightBlock(QString const& text)
{
    int const visible = m_visibleChar;
    if (visible < 0)
        return;
    QTextCharFormat hidden;
    hidden.setForeground(QBrush(Qt::transparent, Qt::SolidPattern));
    hidden.setBackground(QBrush(Qt::transparent, Qt::SolidPattern));
    hidden.setTextOutline(
        QPen(QBrush(Qt::transparent, Qt::SolidPattern), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));

    QTextBlock const block = currentBlock();
    int const blockStart = block.position();
    int const blockLength = block.length();
    int const textLength = text.length();
    if (visible < blockStart || visible >= blockStart + blockLength) {
        setFormat(0, textLength, hidden);
        return;
    }
    int const r = visible - blockStart;
    if (r > 0)
        setFormat(0, r, hidden);
    if (r < textLength - 1)
        setFormat(r + 1, textLength - r - 1, hidden);
}

ArcTextPainter::ArcTextPainter(QTextDocument* document, double arcRadius)
    : m_arcRadius(arcRadius)
    , m_document(document)
    , m_highlighter(document)
{
    prepare();
    if (document) {
        connect(document->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &ArcTextPainter::prepare);
        connect(document, &QTextDocument::contentsChanged, this, &ArcTextPainter::prepare);
    }
}

ArcTextPainter::~ArcTextPainter() = default;

bool ArcTextPainter::isRadiusValid(double radius)
{
    return radius >= 1.0 || radius <= -1.0;
}

double ArcTextPainter::arcRadius() const
{
    return m_arcRadius;
}

QRectF ArcTextPainter::boundingRect() const
{
    QMutexLocker locker(&m_lock);
    return m_boundingRect;
}

std::vector<ArcTextPainter::CharDescr> ArcTextPainter::characters() const
{
    QMutexLocker locker(&m_lock);
    return m_characters;
}

QPointF ArcTextPainter::arcCentre() const
{
    QMutexLocker locker(&m_lock);
    return m_centre;
}

bool ArcTextPainter::isPainting() const
{
    return m_painting;
}

QRectF ArcTextPainter::getCharacterRect(QTextCursor const& cursor, QTextDocument* document, QPointF& linePosition) const
{
    if (!document)
        return QRectF(0, 0, 0, 0);
    QTextBlock const block = cursor.block();
    QTextLayout const* layout = block.layout();
    if (!layout)
        return QRectF(0, 0, 0, 0);
    QRectF const blockRect = document->documentLayout()->blockBoundingRect(block);
    int const position = cursor.position() - block.position();
    QTextLine const line = layout->lineForTextPosition(position);
    if (!line.isValid())
        return QRectF(0, 0, 0, 0);
    linePosition = blockRect.topLeft();
    QTextFrameFormat const frame = document->rootFrame()->frameFormat();
    double const inset = frame.leftMargin() + frame.doubleProperty(QTextFormat::FramePadding);
    double const y = line.lineNumber() * line.height() + blockRect.y();
    double const x = line.cursorToX(position) + inset;
    double const width = line.cursorToX(position + 1) + inset - x;
    return QRectF(x, y, width, line.height());
}

QPolygonF ArcTextPainter::rotateRect(double angle, QPointF const& centre, QPolygonF const& polygon, bool negate) const
{
    double const degrees = (negate ? -angle : angle) * 180.0 / pi;
    QTransform turn;
    turn.translate(centre.x(), centre.y());
    turn.rotate(degrees);
    turn.translate(-centre.x(), -centre.y());
    return turn.map(polygon);
}

QTransform findTransform(QPainterPath const& path, double percent, QRectF const& rect)
{
    QPointF const point = path.pointAtPercent(percent);
    double const angle = path.angleAtPercent(percent);
    QTransform transform;
    transform.translate(point.x(), point.y());
    transform.rotate(-angle);
    transform.translate(-point.x(), -point.y());
    transform.translate(point.x() - (rect.x() + rect.width() / 2), point.y() - (rect.y() + rect.height()));
    return transform;
}

void ArcTextPainter::prepare()
{
    QMutexLocker locker(&m_lock);
    QTextDocument* const document = m_document;
    if (m_painting || !isRadiusValid(m_arcRadius) || !document)
        return;

    int const count = document->characterCount();
    QSizeF const size = document->documentLayout()->documentSize();
    double const width = size.width();
    double const height = size.height();
    QRectF box(0, 0, width, height);
    m_characters.clear();

    for (int position = 0; position <= count - 2; ++position) {
        QTextCursor cursor(document);
        cursor.setPosition(position);
        CharDescr descr;
        descr.rect = getCharacterRect(cursor, document, descr.linePosition);
        m_characters.push_back(descr);
    }

    std::vector<TextLine> lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextLayout const* layout = block.layout();
        if (!layout)
            continue;
        int alignment = block.blockFormat().intProperty(QTextFormat::BlockAlignment);
        if (alignment == 0)
            alignment = Qt::AlignLeft;
        for (int i = 0; i < layout->lineCount(); ++i) {
            QTextLine const line = layout->lineAt(i);
            if (line.textLength() == 0)
                continue;
            lines.push_back({block.position() + line.textStart(), line.height(), alignment});
        }
    }

    double const radius = m_arcRadius;
    bool const arch = radius > 0;
    double const f = width / pi;
    double g = std::abs(radius) * f;
    double const h = std::sqrt(std::max(0.0, g * g - f * f));
    double const e = lines.empty() ? 0.0 : (arch ? lines.front().height : lines.back().height);
    QPointF const centre(width / 2, arch ? e + h : height - e - h);
    // 180 degrees for |R| = 1; f / g may pass 1 by a rounding error there.
    double const angle = g > 0 ? 2 * std::asin(std::min(1.0, f / g)) * 180.0 / pi : 180.0;
    double const startAngle = arch ? 90 + angle / 2 : 270 - angle / 2;
    double const sweep = arch ? -angle : angle;

    std::vector<bool> placed(m_characters.size(), false);
    bool firstLaid = true;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        std::size_t const index = arch ? k : lines.size() - 1 - k;
        TextLine const& line = lines[index];
        int const end = index + 1 < lines.size() ? lines[index + 1].start : count - 1;
        if (end <= line.start)
            continue;
        if (arch && !firstLaid)
            g -= line.height;
        firstLaid = false;

        QRectF const square(centre - QPointF(g, g), QSizeF(2 * g, 2 * g));
        QPainterPath path;
        path.arcMoveTo(square, startAngle);
        path.arcTo(square, startAngle, sweep);

        double offset = 0;
        if (!(line.alignment & (Qt::AlignLeft | Qt::AlignJustify))) {
            double const arcLength = g * pi * angle / 180.0;
            offset = (line.alignment & Qt::AlignRight) ? arcLength - width : (arcLength - width) / 2;
        }

        for (int position = line.start; position < end && position < static_cast<int>(m_characters.size());
             ++position) {
            CharDescr& descr = m_characters[position];
            QRectF const& rect = descr.rect;
            if (!(rect.width() > 0 && rect.height() > 0))
                continue;
            double const t = path.percentAtLength(rect.x() + rect.width() / 2 + offset);
            descr.transform = findTransform(path, t, rect);
            placed[position] = true;
            box = box.united(descr.transform.mapRect(rect));
        }

        if (!arch)
            g -= line.height;
    }

    m_centre = centre;
    QPointF const corner = box.topLeft();
    if (!corner.isNull()) {
        QTransform const shift = QTransform::fromTranslate(-corner.x(), -corner.y());
        for (std::size_t i = 0; i < m_characters.size(); ++i)
            if (placed[i])
                m_characters[i].transform = m_characters[i].transform * shift;
        box.translate(-corner);
        m_centre -= corner;
    }

    QRectF const previous = m_boundingRect;
    m_boundingRect = box;
    if (previous.width() > 0 && previous.height() > 0 && !fuzzyEqual(previous, box)) {
        locker.unlock();
        emit geometryChanged();
    }
}

void ArcTextPainter::paint(QPainter* painter)
{
    QMutexLocker locker(&m_lock);
    QTextDocument* const document = m_document;
    if (!painter || !document)
        return;
    QTransform const saved = painter->transform();
    m_painting = true;
    QAbstractTextDocumentLayout* const layout = document->documentLayout();
    bool const blocked = layout->blockSignals(true);

    for (std::size_t i = 0; i < m_characters.size(); ++i) {
        CharDescr const& descr = m_characters[i];
        if (descr.rect.isEmpty())
            continue;
        int const position = static_cast<int>(i);
        m_highlighter.setCurrentVisibleChar(position);
        m_highlighter.rehighlight();
        painter->setTransform(saved);
        painter->setTransform(descr.transform, true);
        QTextBlock const block = document->findBlock(position);
        QTextLayout const* blockLayout = block.layout();
        if (!blockLayout)
            continue;
        int const inBlock = position - block.position();
        QTextLine const line = blockLayout->lineForTextPosition(inBlock);
        if (!line.isValid())
            continue;
        QTextLayout::FormatRange one;
        one.start = inBlock;
        one.length = 1;
        line.draw(painter, descr.linePosition, &one);
    }

    m_highlighter.setCurrentVisibleChar(-1);
    m_highlighter.rehighlight();
    layout->blockSignals(blocked);
    m_painting = false;
    painter->setTransform(saved);
}
