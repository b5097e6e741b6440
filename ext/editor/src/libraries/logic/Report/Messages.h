#pragma once

#include "Message/Types.h"
#include "Report/Object.h"

namespace Types {
class String;
}

namespace Report {

// An alert with a title and a text; both strings need to live only while it is published.
template <class Kind> class Alert : public ::Message::Types::Notification<Report::Object>
{
public:
    Alert(Report::Object* object, Types::String const* title, Types::String const* text)
        : ::Message::Types::Notification<Report::Object>(object)
        , title(title)
        , text(text)
    { }

    Types::String const* title;
    Types::String const* text;
};

class Info : public Alert<Info>
{
public:
    using Alert<Info>::Alert;
};

class Warning : public Alert<Warning>
{
public:
    using Alert<Warning>::Alert;
};

class Error : public Alert<Error>
{
public:
    using Alert<Error>::Alert;
};

} // namespace Report
