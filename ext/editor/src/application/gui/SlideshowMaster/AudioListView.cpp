#include "AudioListView.h"

#include "Filesystem.h"
#include "MimeUtils.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

AudioListView::AudioListView(QWidget* parent)
    : QListView(parent)
{
    QStringList const patterns = Filesystem::musicExtensions();
    m_extensions = QSet<QString>(patterns.begin(), patterns.end());
}

bool AudioListView::acceptDrag(QDropEvent* event) const
{
    event->ignore();
    if (!MimeUtils::isMimeDataContainsSupportedFile(event->mimeData(), m_extensions, true))
        return false;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

void AudioListView::dragEnterEvent(QDragEnterEvent* event)
{
    acceptDrag(event);
}

void AudioListView::dragMoveEvent(QDragMoveEvent* event)
{
    acceptDrag(event);
}

void AudioListView::dropEvent(QDropEvent* event)
{
    if (acceptDrag(event))
        emit filesAdded(MimeUtils::extractFiles(event->mimeData(), m_extensions));
}
