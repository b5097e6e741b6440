#pragma once

#include <map>
#include <string>
#include <utility>

#include <corebase/RefCountable.h>

namespace Vorlix::Proc {

// Which implementations may be used for a codec, for one kind of work (decoding, encoding, muxing,
// parsing). What no entry names is allowed.
class IPolicyEx : public virtual IRefCountable
{
public:
    using Key = std::pair<std::string, std::string>; // codec id, implementation name
    // Entries set so far: true when the implementation is disabled for the codec.
    using Entries = std::map<Key, bool>;

    // Disables (true) or enables (false) one implementation for one codec.
    virtual void SetDisabled(const std::string& codecId, const std::string& implementation, bool disabled) = 0;
    virtual bool IsDisabled(const std::string& codecId, const std::string& implementation) const = 0;
    virtual Entries GetEntries() const = 0;
    // "decoder", "encoder", "muxer" or "parser".
    virtual std::string GetKind() const = 0;
    virtual RefPtr<IPolicyEx> Clone() const = 0;

protected:
    ~IPolicyEx() override = default;
};

} // namespace Vorlix::Proc
