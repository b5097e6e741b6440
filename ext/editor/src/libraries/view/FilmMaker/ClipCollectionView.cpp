#include "FilmMaker/ClipCollectionView.h"

#include <gfxbase/GraphicsViewportMouseGuard.h>
#include <libApplication/Application.h>
#include <libApplication/ILookAndFeelManager.h>

#include <QResizeEvent>

namespace FilmMaker {

ClipCollectionView::ClipCollectionView(QWidget* parent)
    : QGraphicsView(parent)
    , m_mouseGuard(new GraphicsViewportMouseGuard(this))
{
    viewport()->installEventFilter(m_mouseGuard);
}

ClipCollectionView::~ClipCollectionView() = default;

QPixmap ClipCollectionView::invitationPixmap() const
{
    if (m_invitationPixmapPath.isEmpty())
        return QPixmap();
    auto const lookAndFeel = Vorlix::App::Application::GetLookAndFeel();
    QString const theme = lookAndFeel ? QString::fromStdString(lookAndFeel->GetTheme()) : QString();
    QString const path = m_invitationPixmapPath.contains(QLatin1Char('%')) ? m_invitationPixmapPath.arg(theme)
                                                                          : m_invitationPixmapPath;
    return QPixmap(path);
}

void ClipCollectionView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    emit sizeChanged();
}

} // namespace FilmMaker
