#pragma once

#include "Message/View.h"

// Body of a typed view base: a class over Message::View<Record> that renames the view's hooks and
// queries with a prefix, so that a class combining several bases can tell the record kinds apart.
// Used inside the class, which derives publicly from Message::View<Record>:
//
//     class SlideViewBase : public Message::View<Slideshow::Slide>
//     {
//         MESSAGE_TYPED_VIEW_BASE(SlideViewBase, slide, Slideshow::Slide)
//     };
//
// The record type comes last so that it may hold commas. Additions reach the prefixed hook before
// the generic added(); removals reach the generic removed() first. added() and removed() keep their
// generic names: one override of them in a combined class hears of every kind.
// The macro leaves the class in its public section.
#define MESSAGE_TYPED_VIEW_BASE(ClassName, prefix, ...)                                                                \
public:                                                                                                                \
    ClassName() = default;                                                                                             \
    ~ClassName() override = default;                                                                                   \
                                                                                                                       \
protected:                                                                                                             \
    using ::Message::View<__VA_ARGS__>::added;                                                                         \
    using ::Message::View<__VA_ARGS__>::removed;                                                                       \
    using ::Message::View<__VA_ARGS__>::changed;                                                                       \
    void added(__VA_ARGS__ const* object) override                                                                     \
    {                                                                                                                  \
        this->prefix##Added(object);                                                                                   \
        this->added();                                                                                                 \
    }                                                                                                                  \
    void removed(__VA_ARGS__ const* object) override                                                                   \
    {                                                                                                                  \
        this->removed();                                                                                               \
        this->prefix##Removed(object);                                                                                 \
    }                                                                                                                  \
    void changed(__VA_ARGS__ const* object, __VA_ARGS__ const* before) override                                        \
    {                                                                                                                  \
        this->prefix##Changed(object, before);                                                                         \
    }                                                                                                                  \
    void changed(__VA_ARGS__ const* object, __VA_ARGS__ const* before, __VA_ARGS__ const* after) override              \
    {                                                                                                                  \
        this->prefix##Changed(object, before, after);                                                                  \
    }                                                                                                                  \
    void changed() override                                                                                            \
    {                                                                                                                  \
        this->prefix##Changed();                                                                                       \
    }                                                                                                                  \
    void changed(__VA_ARGS__ const* object) override                                                                   \
    {                                                                                                                  \
        this->prefix##Changed(object);                                                                                 \
    }                                                                                                                  \
                                                                                                                       \
public:                                                                                                                \
    virtual void prefix##Observe(__VA_ARGS__ const* object)                                                            \
    {                                                                                                                  \
        this->observe(object);                                                                                         \
    }                                                                                                                  \
    virtual void prefix##Forget(__VA_ARGS__ const* object)                                                             \
    {                                                                                                                  \
        this->forget(object);                                                                                          \
    }                                                                                                                  \
    /* Known to the view, owned or only observed. */                                                                   \
    virtual bool prefix##IsObserved(__VA_ARGS__ const* object) const                                                   \
    {                                                                                                                  \
        return this->knows(object);                                                                                    \
    }                                                                                                                  \
    virtual bool prefix##IsOwned(__VA_ARGS__ const* object) const                                                      \
    {                                                                                                                  \
        return this->ownedPointer(object) != nullptr;                                                                  \
    }                                                                                                                  \
    /* The stored object of an owned record, null for an observed one, the argument for an unknown one. */             \
    virtual __VA_ARGS__* prefix##OwnerPointer(__VA_ARGS__ const* object) const                                         \
    {                                                                                                                  \
        return this->knows(object) ? this->ownedPointer(object) : const_cast<__VA_ARGS__*>(object);                    \
    }                                                                                                                  \
                                                                                                                       \
protected:                                                                                                             \
    virtual void prefix##Added(__VA_ARGS__ const*)                                                                     \
    {                                                                                                                  \
        this->prefix##Added();                                                                                         \
    }                                                                                                                  \
    virtual void prefix##Removed(__VA_ARGS__ const*)                                                                   \
    {                                                                                                                  \
        this->prefix##Removed();                                                                                       \
    }                                                                                                                  \
    virtual void prefix##Changed(__VA_ARGS__ const*)                                                                   \
    { }                                                                                                                \
    virtual void prefix##Changed(__VA_ARGS__ const*, __VA_ARGS__ const*)                                               \
    { }                                                                                                                \
    virtual void prefix##Changed(__VA_ARGS__ const*, __VA_ARGS__ const*, __VA_ARGS__ const*)                           \
    { }                                                                                                                \
    virtual void prefix##Added()                                                                                       \
    { }                                                                                                                \
    virtual void prefix##Removed()                                                                                     \
    { }                                                                                                                \
    virtual void prefix##Changed()                                                                                     \
    { }                                                                                                                \
                                                                                                                       \
public:
