#pragma once

#include <QListView>
#include <QSet>
#include <QString>
#include <QStringList>

// The music list: takes music files and folders dropped on it and hands the music files on.
// Its rows are never reordered by dragging.
class AudioListView : public QListView
{
    Q_OBJECT
public:
    explicit AudioListView(QWidget* parent = nullptr);

signals:
    void filesAdded(QStringList files);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool acceptDrag(QDropEvent* event) const;

    QSet<QString> m_extensions;
};
