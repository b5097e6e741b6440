#pragma once

class QKeyEvent;

namespace Vorlix::TW::Service::AreaSelector {

// Hears every key press that reaches the area selector.
class ISelectorKeyObserver
{
public:
    virtual ~ISelectorKeyObserver() = default;
    virtual void OnKeyPressed(QKeyEvent* event) = 0;
};

} // namespace Vorlix::TW::Service::AreaSelector
