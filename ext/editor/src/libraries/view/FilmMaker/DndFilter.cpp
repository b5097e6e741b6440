#include "DndFilter.h"

#include "MimeUtils.h"
#include "PubSub/Publisher.h"
#include "Statistics/Notifications.h"

#include <QDropEvent>

namespace FilmMaker {

namespace {

class StatisticsHelper : public PubSub::Publisher<Statistics::FileAddedInFilmMakerNotification>
{
public:
    StatisticsHelper()
        : PubSub::Agent("DndFilter::StatisticsHelper")
    { }
};

} // namespace

DndFilter::DndFilter(QSet<QString> const& extensions, QObject* parent)
    : QObject(parent)
    , extensions(extensions)
{ }

DndFilter::~DndFilter() = default;

bool DndFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        drop->ignore();
        if (MimeUtils::isMimeDataContainsSupportedFile(drop->mimeData(), extensions, true)) {
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
        }
        if (event->type() == QEvent::Drop) {
            emit dropped(MimeUtils::extractFiles(drop->mimeData(), extensions));
            StatisticsHelper().publish(Statistics::FileAddedInFilmMakerNotification(
                Statistics::MusicFile, Statistics::FilmMakerDragAndDrop, QString(), QString()));
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace FilmMaker
