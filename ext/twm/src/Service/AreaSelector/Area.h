#pragma once

#include <QRect>
#include <QString>

#include <memory>

namespace Vorlix::TW::Service::AreaSelector {

// A rectangle of the desktop in global coordinates, with an opaque text and object the selector carries along.
struct Area
{
    QRect rect;
    QString text;
    std::shared_ptr<void> data;

    // Corners compared one by one, so a null and an empty rectangle of other corners differ.
    bool operator==(Area const& other) const
    {
        return rect.topLeft() == other.rect.topLeft() && rect.bottomRight() == other.rect.bottomRight()
            && text == other.text && data == other.data;
    }
    bool operator!=(Area const& other) const { return !(*this == other); }
};

} // namespace Vorlix::TW::Service::AreaSelector
