#pragma once

#include <string>

#include <codecpolicy/IPolicyEx.h>

namespace Vorlix::App {

class ISettingsManager;

// Keeps the entries of a policy in a settings store, under a prefix: one text value
// "<prefix>entries" listing "codec/implementation=0|1" items separated by ";" (1 disabled).
class CodecPolicyController
{
public:
    static const char* const PREFIX_DECODER;
    static const char* const PREFIX_ENCODER;

    // Applies the stored entries on top of the policy's own; nothing when none are stored.
    static void LoadFromSettings(
        const RefPtr<Proc::IPolicyEx>& policy, const std::string& prefix, ISettingsManager& settings);
    static void SaveToSettings(
        const RefPtr<Proc::IPolicyEx>& policy, const std::string& prefix, ISettingsManager& settings);
};

} // namespace Vorlix::App
