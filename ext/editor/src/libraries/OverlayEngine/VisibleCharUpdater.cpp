#include "VisibleCharUpdater.h"

#include <QBrush>
#include <QGraphicsTextItem>
#include <QPen>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>

#include <algorithm>

VisibleCharUpdater::VisibleCharUpdater(int visibleChars, QGraphicsTextItem* item, bool reverse)
    : QObject(item)
    , m_item(item)
    , m_snapshot(item && item->document() ? item->document()->clone(nullptr) : nullptr)
    , m_visibleChars(visibleChars)
    , m_reverse(reverse)
{ }

VisibleCharUpdater::~VisibleCharUpdater() = default;

int VisibleCharUpdater::currentVisibleChar() const
{
    return m_visibleChars;
}

void VisibleCharUpdater::setCurrentVisibleChar(int visibleChars)
{
    if (!m_item || !m_snapshot)
        return;
    QTextDocument* const document = m_item->document();
    if (!document)
        return;
    int const last = std::max(0, document->characterCount() - 1);
    visibleChars = std::clamp(visibleChars, 0, last);
    if (visibleChars == m_visibleChars)
        return;
    m_visibleChars = visibleChars;

    bool const blocked = document->blockSignals(true);
    updateDocument(document);

    QTextCursor cursor(document);
    if (m_reverse) {
        cursor.setPosition(last - visibleChars);
        cursor.setPosition(0, QTextCursor::KeepAnchor);
    } else {
        cursor.setPosition(visibleChars);
        cursor.setPosition(last, QTextCursor::KeepAnchor);
    }
    QTextCharFormat hidden;
    hidden.setForeground(QBrush(Qt::transparent, Qt::SolidPattern));
    hidden.setBackground(QBrush(Qt::transparent, Qt::SolidPattern));
    hidden.setTextOutline(
        QPen(QBrush(Qt::transparent, Qt::SolidPattern), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    cursor.mergeCharFormat(hidden);

    document->blockSignals(blocked);
    emit document->contentsChanged();
}

void VisibleCharUpdater::updateDocument(QTextDocument* document) const
{
    if (!document || !m_snapshot)
        return;
    document->clear();
    document->rootFrame()->setFrameFormat(m_snapshot->rootFrame()->frameFormat());
    QTextCursor cursor(document);
    cursor.insertFragment(QTextDocumentFragment(m_snapshot.get()));
}
