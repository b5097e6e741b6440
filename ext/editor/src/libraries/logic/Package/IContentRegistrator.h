#pragma once

namespace Package {

class Object;

// Registers one kind of a loaded package's content with the editor.
class IContentRegistrator
{
public:
    virtual ~IContentRegistrator();
    virtual void registerContentOf(Object const* package) = 0;
    // After the packages of one load: a registrator that gathers their content registers it now.
    virtual void finish();
};

} // namespace Package
