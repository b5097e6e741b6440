#pragma once

namespace Serialize {

class ISerializable;

// Creates one default-constructed record of a registered class; the caller owns the result.
class BaseCreator
{
public:
    virtual ISerializable* CreateObject() const = 0;
    virtual ~BaseCreator();
};

// The creator of a record class: a default-constructed T. A record names it as its Creator.
template <class T> class Creator : public BaseCreator
{
public:
    ISerializable* CreateObject() const override { return new T; }
};

// Handle on the process-wide registry from archive type names to creators.
class ObjectFactory
{
public:
    class Registry;

    ObjectFactory();
    ~ObjectFactory();

    // Throws std::domain_error for an unregistered name.
    ISerializable* CreateObject(char const* name) const;
    // Takes ownership of creator; throws std::domain_error for a name already registered
    // (the creator is then not taken).
    void RegisterType(char const* name, BaseCreator const* creator);
    // The creator is not deleted; it goes back to the caller. Throws for an unregistered name.
    void UnregisterType(char const* name);

private:
    Registry* m_registry;
};

// Registers a record class at static initialisation (each class's s_registrator).
class Registrator
{
public:
    Registrator(char const* name, BaseCreator const* creator);
    explicit Registrator(bool);
};

} // namespace Serialize
