#pragma once

#include <corebase/RefCountable.h>
#include <formatconf/Property.h>

namespace Vorlix::Conf {

// A description held as a property tree read and written by tags (a file, a stream).
class IFormat : public virtual IRefCountable
{
public:
    // Child holding the free-form tags of the container or stream ("rotate", "title", ...), as text.
    static constexpr const char* TAG_METADATA = "metadata";

    // A copy of the whole tree.
    virtual Core::Property GetProperty() const = 0;
    // Replaces the whole tree.
    virtual void SetProperty(const Core::Property& property) = 0;

    // The metadata child; an empty tree named TAG_METADATA when there is none.
    Core::Property GetMetadata() const
    {
        const Core::Property tree = GetProperty();
        if (const Core::Property* metadata = tree.FindChild(TAG_METADATA))
            return *metadata;
        return Core::Property(TAG_METADATA);
    }

protected:
    ~IFormat() override = default;
};

} // namespace Vorlix::Conf
