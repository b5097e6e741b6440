#pragma once

#include "PubSub/Object.h"

#include <QPixmap>

namespace Types {

// The model's image: a QPixmap that messages can be routed to.
class Image : public QPixmap, public PubSub::Object
{
public:
    using QPixmap::QPixmap;
    Image() = default;
    Image(QPixmap const& pixmap)
        : QPixmap(pixmap)
    { }
    Image(Image const&) = default;
    Image& operator=(Image const&) = default;
    ~Image() override;
};

} // namespace Types
