#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QPolygonF>
#include <QRectF>
#include <QRecursiveMutex>
#include <QSyntaxHighlighter>
#include <QTextDocument>
#include <QTransform>

#include <vector>

class QPainter;
class QPainterPath;
class QTextCursor;

// Paints the laid-out rich text of a document along a circular arc, character by character, keeping its
// fonts, colours and outlines. The radius is relative: 1 bends the line laid first into a half circle as
// long as the document is wide, larger values bend less; positive radii arch the text over the top of a
// circle, negative ones let it sag along the bottom. Radii between -1 and 1 are not valid.
class ArcTextPainter : public QObject
{
    Q_OBJECT

public:
    struct CharDescr
    {
        // Stands the character on the arc; identity until placed.
        QTransform transform;
        // The character in document coordinates.
        QRectF rect;
        // Where its text line is drawn: the top-left corner of its block.
        QPointF linePosition;
    };

    // Makes every character of the document invisible but one, so that one character is drawn at a time.
    class PaintByOneHighlighter : public QSyntaxHighlighter
    {
    public:
        explicit PaintByOneHighlighter(QTextDocument* document);
        ~PaintByOneHighlighter() override;

        // A document position, or -1 to change nothing.
        void setCurrentVisibleChar(int position);
        int currentVisibleChar() const { return m_visibleChar; }

    protected:
        void highlightBlock(QString const& text) override;

    private:
        int m_visibleChar = -1;
    };

    // The document is not owned.
    ArcTextPainter(QTextDocument* document, double arcRadius);
    ~ArcTextPainter() override;

    static bool isRadiusValid(double radius);

    double arcRadius() const;
    // Top-left at the origin after a preparation.
    QRectF boundingRect() const;
    // The characters as the last preparation placed them (one per document position but the last).
    std::vector<CharDescr> characters() const;
    // The common centre of the arcs, in the coordinates of `boundingRect`.
    QPointF arcCentre() const;
    // True while `paint` runs: the document then changes its look, not its contents.
    bool isPainting() const;

    void paint(QPainter* painter);

    // The rectangle of the character after the cursor's position; `linePosition` becomes the drawing
    // position of its line. A position without a valid line gives an empty rectangle and leaves
    // `linePosition` as it was.
    QRectF getCharacterRect(QTextCursor const& cursor, QTextDocument* document, QPointF& linePosition) const;
    // The polygon turned about `centre` by `angle` radians (by minus the angle when `negate`).
    QPolygonF rotateRect(double angle, QPointF const& centre, QPolygonF const& polygon, bool negate) const;

public slots:
    void prepare();

signals:
    void geometryChanged();

private:
    double m_arcRadius = 0;
    std::vector<CharDescr> m_characters;
    QRectF m_boundingRect;
    QPointF m_centre;
    QPointer<QTextDocument> m_document;
    bool m_painting = false;
    mutable QRecursiveMutex m_lock;
    PaintByOneHighlighter m_highlighter;
};

// The transformation that stands `rect` at `percent` (0 to 1) of `path`: its bottom centre on the path,
// turned to follow it.
QTransform findTransform(QPainterPath const& path, double percent, QRectF const& rect);
