#include "Serialize/XmlStringHolder.h"

XmlStringHolder const& XmlStringHolder::instance()
{
    static XmlStringHolder const holder;
    return holder;
}
