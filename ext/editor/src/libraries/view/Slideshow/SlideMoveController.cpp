#include "Slideshow/SlideMoveController.h"

#include "Slideshow/SlideCollectionStyle.h"

SlideMoveController::SlideMoveController(SlideCollectionStyle const* style, QObject* parent)
    : TileMoveController(parent)
    , m_style(style)
{ }

QColor SlideMoveController::placeholderColor() const
{
    return m_style ? m_style->placeholderColor() : QColor();
}
