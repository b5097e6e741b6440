#pragma once

#include "Stream/ObjectViewBase.h"

namespace Stream {

// The view of decoded streams with one hook per changed field; isUsing and isAvailable receive the
// new value. Overrides the generic three-pointer hook, so streamChanged(object, before, after)
// never runs here.
template <class T, class I> class View : public ObjectViewBase<Stream::Object<T, I>>
{
public:
    using StreamType = Stream::Object<T, I>;

    View() = default;
    ~View() override = default;

protected:
    using ObjectViewBase<StreamType>::changed;
    void changed(StreamType const* stream, StreamType const* before, StreamType const* after) override
    {
        if (before->source != after->source)
            sourceChanged(stream);
        if (before->impl != after->impl)
            implChanged(stream);
        if (before->version != after->version)
            versionChanged(stream);
        if (before->isUsing != after->isUsing)
            isUsing(stream, after->isUsing);
        if (before->isAvailable != after->isAvailable)
            isAvailable(stream, after->isAvailable);
    }

    virtual void sourceChanged(StreamType const*) { sourceChanged(); }
    virtual void implChanged(StreamType const*) { implChanged(); }
    virtual void versionChanged(StreamType const*) { versionChanged(); }
    virtual void isUsing(StreamType const*, bool value) { isUsing(value); }
    virtual void isAvailable(StreamType const*, bool value) { isAvailable(value); }
    virtual void sourceChanged() { }
    virtual void implChanged() { }
    virtual void versionChanged() { }
    virtual void isUsing(bool) { }
    virtual void isAvailable(bool) { }
};

} // namespace Stream
