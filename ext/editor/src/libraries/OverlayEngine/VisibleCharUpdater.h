#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class QGraphicsTextItem;
class QTextDocument;

// Reveals the characters of a text item one by one: the hidden ones are made transparent, so they keep
// their place and the visible ones stay where the full text puts them. Animate "currentVisibleChar".
class VisibleCharUpdater : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int currentVisibleChar READ currentVisibleChar WRITE setCurrentVisibleChar)
public:
    // Takes a snapshot of the item's document; the item is not changed before the first new count.
    // Reversed, the last characters are the visible ones.
    VisibleCharUpdater(int visibleChars, QGraphicsTextItem* item, bool reverse);
    ~VisibleCharUpdater() override;

    int currentVisibleChar() const;
    void setCurrentVisibleChar(int visibleChars);

    // Replaces the document's contents with the full text of the snapshot.
    void updateDocument(QTextDocument* document) const;

private:
    QPointer<QGraphicsTextItem> m_item;
    std::unique_ptr<QTextDocument> m_snapshot;
    int m_visibleChars = 0;
    bool m_reverse = false;
};
