#include "Service/AreaSelector/UI/InfoLabel.h"

#include <QCoreApplication>
#include <QEvent>

namespace Vorlix::TW::Service::AreaSelector {

InfoLabel::InfoLabel(QWidget* parent)
    : QLabel(parent)
{
    setObjectName("areaInfoLabel");
    setCursor(Qt::ArrowCursor);
    Retranslate();
}

void InfoLabel::UpdatePositions(Context const& context)
{
    size_ = QSize(context.area.width(), context.area.height());
    Retranslate();
}

void InfoLabel::Retranslate()
{
    setText(QCoreApplication::translate("Vorlix::TW::Service::AreaSelector::InfoLabel", "Width: %1  Height: %2")
                .arg(size_.width())
                .arg(size_.height()));
    adjustSize();
}

void InfoLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QLabel::changeEvent(event);
}

} // namespace Vorlix::TW::Service::AreaSelector
