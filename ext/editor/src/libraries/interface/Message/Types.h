#pragma once

#include "Message/ChangeSet.h"
#include "PubSub/Message.h"

namespace Message::Types {

// Messages of the observable views. Pointers are valid only while the message is delivered.

template <class T> class Message : public PubSub::Message<T>
{
public:
    explicit Message(T* object = nullptr)
        : PubSub::Message<T>(object)
    { }
};

template <class T> class Request : public Message<T>
{
public:
    using Message<T>::Message;
};

template <class T> class Notification : public Message<T>
{
public:
    using Message<T>::Message;
};

// Asks the owner to take `item` (the routed object itself).
template <class T> class Add : public Request<T>
{
public:
    explicit Add(T* object)
        : Request<T>(object)
        , item(object)
    { }
    T* item;
};

// Asks the owner of `object` to give it the state held by `edited`. A `spare` edited record is the request's own,
// dropped after it: the owner may take its content instead of copying it.
template <class T> class Change : public Request<T>
{
public:
    Change(T* object, T* edited, bool spare = false)
        : Request<T>(object)
        , edited(edited)
        , spare(spare)
    { }
    T* edited;
    bool spare;
};

template <class T> class Remove : public Request<T>
{
public:
    explicit Remove(T* object)
        : Request<T>(object)
        , item(object)
    { }
    T* item;
};

template <class T> class Added : public Notification<T>
{
public:
    using Notification<T>::Notification;
};

// `object` already holds its new state; `before` is a temporary of the previous one. An owner that changed the
// object in place tells what it changed instead, `before` then being null, or beside it.
template <class T> class Changed : public Notification<T>
{
public:
    using ChangeSet = typename ChangeSetOf<T>::type;

    Changed(T* object, T const* before, ChangeSet const* changes = nullptr)
        : Notification<T>(object)
        , before(before)
        , changes(changes)
    { }
    T const* before;
    ChangeSet const* changes;
};

template <class T> class Removed : public Notification<T>
{
public:
    using Notification<T>::Notification;
};

} // namespace Message::Types
