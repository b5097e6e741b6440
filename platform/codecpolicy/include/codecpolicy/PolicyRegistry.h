#pragma once

#include <codecpolicy/IPolicyEx.h>

namespace Vorlix::Core {

// The policies installed for the media core of this process. Until one is installed each reads as
// the default of its kind. Safe from any thread.
class PolicyRegistry
{
public:
    static void SetDecoderPolicy(const RefPtr<Proc::IPolicyEx>& policy);
    static void SetEncoderPolicy(const RefPtr<Proc::IPolicyEx>& policy);
    static void SetMuxerPolicy(const RefPtr<Proc::IPolicyEx>& policy);
    static void SetParserPolicy(const RefPtr<Proc::IPolicyEx>& policy);
    static RefPtr<Proc::IPolicyEx> GetDecoderPolicy();
    static RefPtr<Proc::IPolicyEx> GetEncoderPolicy();
    static RefPtr<Proc::IPolicyEx> GetMuxerPolicy();
    static RefPtr<Proc::IPolicyEx> GetParserPolicy();
};

} // namespace Vorlix::Core
