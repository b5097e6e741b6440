#pragma once

#include "PubSub/Object.h"

#include <QString>

namespace Types {

// The model's string: a QString that messages can be routed to.
class String : public QString, public PubSub::Object
{
public:
    using QString::QString;
    String() = default;
    String(QString const& text)
        : QString(text)
    { }
    String(QString&& text) noexcept
        : QString(std::move(text))
    { }
    String(String const&) = default;
    String(String&&) = default;
    String& operator=(String const&) = default;
    String& operator=(String&&) = default;
    ~String() override;
};

} // namespace Types
