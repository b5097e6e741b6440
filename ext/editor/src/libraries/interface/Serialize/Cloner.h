#pragma once

#include <memory>
#include <typeinfo>

namespace Serialize {

class ISerializable;

// Deep copy of a record graph through an in-memory archive: new records with new ids, sharing and
// cycles kept. The copy's records belong to the caller; the strings, images and blobs they point
// to stay alive as long as any record of the copy does, also after the cloner is gone.
class Cloner
{
public:
    Cloner();
    ~Cloner();
    Cloner(Cloner const&) = delete;
    Cloner& operator=(Cloner const&) = delete;

    // The root of the copy of object's graph; null for null.
    ISerializable* cloneImpl(ISerializable const* object);

    template <class T> T* clone(T const* object)
    {
        ISerializable* const copy = cloneImpl(object);
        if (!copy)
            return nullptr;
        if (T* typed = dynamic_cast<T*>(copy))
            return typed;
        destroy(copy);
        throw std::bad_cast();
    }

    // Gives every record reached from `root` a share in `owner`, which holds what those records point to (the
    // storage an archive was read into): they keep it alive however they are passed on.
    static void shareContent(ISerializable const* root, std::shared_ptr<void const> const& owner);

private:
    static void destroy(ISerializable* object);

    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Serialize
