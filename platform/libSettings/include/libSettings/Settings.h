#pragma once

#include <memory>

namespace Vorlix::Proc {

// Base of the settings records that configure filters and effects. Each record class has a class id
// (its CLASS_ID), which also names the filter or effect it configures.
class Settings
{
public:
    virtual ~Settings();

    virtual unsigned GetClassId() const = 0;
    virtual std::unique_ptr<Settings> Clone() const = 0;
    // Records without a comparison of their own fail with std::logic_error
    // "Not implemented comparison for settings CLASS_ID=<id>".
    virtual bool IsEqualTo(const Settings& other) const;

protected:
    Settings() = default;
    Settings(const Settings&) = default;
    Settings& operator=(const Settings&) = default;
};

// Records with the usual copy.
template <class Derived, unsigned ClassId> class SettingsBase : public Settings
{
public:
    static constexpr unsigned CLASS_ID = ClassId;

    unsigned GetClassId() const override { return CLASS_ID; }
    std::unique_ptr<Settings> Clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

} // namespace Vorlix::Proc
