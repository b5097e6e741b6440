// Starts the codec policies as the program does, from the settings store given as the only argument, and prints
// the installed decoder and encoder entries, one "<kind> <codec>/<implementation>=<0|1>" line each.
#include "CodecPolicy/CodecPolicy.h"

#include <codecpolicy/PolicyRegistry.h>
#include <libApplication/Application.h>
#include <libApplication/SettingsManager.h>

#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <settings file>\n", argv[0]);
        return 2;
    }
    Vorlix::App::Application::SetSettingsManager(Vorlix::App::SettingsManager::AtPath(QString::fromLocal8Bit(argv[1])));
    CodecPolicy::load();
    for (auto const& policy :
        {Vorlix::Core::PolicyRegistry::GetDecoderPolicy(), Vorlix::Core::PolicyRegistry::GetEncoderPolicy()}) {
        for (auto const& [key, disabled] : policy->GetEntries())
            std::printf(
                "%s %s/%s=%d\n", policy->GetKind().c_str(), key.first.c_str(), key.second.c_str(), disabled ? 1 : 0);
    }
    Vorlix::App::Application::SetSettingsManager(nullptr);
    return 0;
}
