#include "codecpolicy/CodecPolicyController.h"

#include <sstream>

#include <libApplication/ISettingsManager.h>

namespace Vorlix::App {

const char* const CodecPolicyController::PREFIX_DECODER = "codecPolicy/decoder/";
const char* const CodecPolicyController::PREFIX_ENCODER = "codecPolicy/encoder/";

namespace {
const char* const kEntries = "entries";
}

void CodecPolicyController::LoadFromSettings(
    const RefPtr<Proc::IPolicyEx>& policy, const std::string& prefix, ISettingsManager& settings)
{
    if (!policy)
        return;
    std::istringstream items(settings.GetString(prefix + kEntries, std::string()));
    std::string item;
    while (std::getline(items, item, ';')) {
        const std::size_t slash = item.find('/');
        const std::size_t equals = item.rfind('=');
        if (slash == std::string::npos || equals == std::string::npos || equals < slash || slash == 0)
            continue;
        const std::string flag = item.substr(equals + 1);
        if (flag != "0" && flag != "1")
            continue;
        policy->SetDisabled(item.substr(0, slash), item.substr(slash + 1, equals - slash - 1), flag == "1");
    }
}

void CodecPolicyController::SaveToSettings(
    const RefPtr<Proc::IPolicyEx>& policy, const std::string& prefix, ISettingsManager& settings)
{
    if (!policy)
        return;
    std::string text;
    for (const auto& [key, disabled] : policy->GetEntries()) {
        // Names with the separators cannot be read back; they are not stored.
        if (key.first.find_first_of("/=;") != std::string::npos || key.second.find_first_of("=;") != std::string::npos)
            continue;
        if (!text.empty())
            text += ';';
        text += key.first + '/' + key.second + '=' + (disabled ? '1' : '0');
    }
    settings.SetString(prefix + kEntries, text);
}

} // namespace Vorlix::App
