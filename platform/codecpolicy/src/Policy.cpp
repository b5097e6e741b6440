#include "codecpolicy/PolicyDefault.h"
#include "codecpolicy/PolicyRegistry.h"

#include <mutex>

namespace Vorlix::Proc {

namespace {

class Policy final : public RefCountImpl<IPolicyEx>
{
public:
    explicit Policy(std::string kind)
        : m_kind(std::move(kind))
    { }

    void SetDisabled(const std::string& codecId, const std::string& implementation, bool disabled) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries[Key(codecId, implementation)] = disabled;
    }

    bool IsDisabled(const std::string& codecId, const std::string& implementation) const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_entries.find(Key(codecId, implementation));
        return it != m_entries.end() && it->second;
    }

    Entries GetEntries() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries;
    }

    std::string GetKind() const override { return m_kind; }

    RefPtr<IPolicyEx> Clone() const override
    {
        RefPtr<Policy> copy(new Policy(m_kind));
        copy->m_entries = GetEntries();
        return copy;
    }

private:
    std::string m_kind;
    mutable std::mutex m_mutex;
    Entries m_entries;
};

} // namespace

namespace PolicyDefault {
RefPtr<IPolicyEx> CreateDecoderPolicy()
{
    return new Policy("decoder");
}
RefPtr<IPolicyEx> CreateEncoderPolicy()
{
    return new Policy("encoder");
}
RefPtr<IPolicyEx> CreateMuxerPolicy()
{
    return new Policy("muxer");
}
RefPtr<IPolicyEx> CreateParserPolicy()
{
    return new Policy("parser");
}
} // namespace PolicyDefault

} // namespace Vorlix::Proc

namespace Vorlix::Core {

namespace {

struct Installed
{
    std::mutex mutex;
    RefPtr<Proc::IPolicyEx> decoder = Proc::PolicyDefault::CreateDecoderPolicy();
    RefPtr<Proc::IPolicyEx> encoder = Proc::PolicyDefault::CreateEncoderPolicy();
    RefPtr<Proc::IPolicyEx> muxer = Proc::PolicyDefault::CreateMuxerPolicy();
    RefPtr<Proc::IPolicyEx> parser = Proc::PolicyDefault::CreateParserPolicy();
};

Installed& installed()
{
    static Installed policies;
    return policies;
}

void put(RefPtr<Proc::IPolicyEx> Installed::*slot, const RefPtr<Proc::IPolicyEx>& policy)
{
    if (!policy)
        return;
    std::lock_guard<std::mutex> lock(installed().mutex);
    installed().*slot = policy;
}

RefPtr<Proc::IPolicyEx> get(RefPtr<Proc::IPolicyEx> Installed::*slot)
{
    std::lock_guard<std::mutex> lock(installed().mutex);
    return installed().*slot;
}

} // namespace

void PolicyRegistry::SetDecoderPolicy(const RefPtr<Proc::IPolicyEx>& policy)
{
    put(&Installed::decoder, policy);
}
void PolicyRegistry::SetEncoderPolicy(const RefPtr<Proc::IPolicyEx>& policy)
{
    put(&Installed::encoder, policy);
}
void PolicyRegistry::SetMuxerPolicy(const RefPtr<Proc::IPolicyEx>& policy)
{
    put(&Installed::muxer, policy);
}
void PolicyRegistry::SetParserPolicy(const RefPtr<Proc::IPolicyEx>& policy)
{
    put(&Installed::parser, policy);
}
RefPtr<Proc::IPolicyEx> PolicyRegistry::GetDecoderPolicy()
{
    return get(&Installed::decoder);
}
RefPtr<Proc::IPolicyEx> PolicyRegistry::GetEncoderPolicy()
{
    return get(&Installed::encoder);
}
RefPtr<Proc::IPolicyEx> PolicyRegistry::GetMuxerPolicy()
{
    return get(&Installed::muxer);
}
RefPtr<Proc::IPolicyEx> PolicyRegistry::GetParserPolicy()
{
    return get(&Installed::parser);
}

} // namespace Vorlix::Core
