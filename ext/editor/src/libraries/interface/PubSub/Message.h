#pragma once

#include "PubSub/Object.h"

#include <pubsubcore/Message.h>

#include <typeinfo>

namespace PubSub {

// Base of every message about objects of type T. It is routed to the object it carries, and to
// the subscribers of all objects of type T.
template <class T> class Message : public Details::Message
{
public:
    explicit Message(T* object = nullptr)
        : object(object)
        , m_objectType(typeid(T).name())
    { }

    Object const* routingObject() const override { return object; }
    char const* objectType() const override { return m_objectType; }

    T* object;

private:
    // Static text of the type information, valid for the life of the process.
    char const* m_objectType;
};

} // namespace PubSub
