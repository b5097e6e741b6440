#pragma once

#include "TileMoveController.h"

class SlideCollectionStyle;

// Drags the photo strip's tiles inside its grid.
class SlideMoveController : public TileMoveController
{
    Q_OBJECT

public:
    SlideMoveController(SlideCollectionStyle const* style, QObject* parent);

protected:
    QColor placeholderColor() const override;

private:
    SlideCollectionStyle const* m_style;
};
