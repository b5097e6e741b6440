#pragma once

#include <string>

namespace Vorlix::Util {

// The editor's name as the capture program's "--source" value.
extern const std::string VKWName;

// The capture program's command line: hidden start, who started it, an alternative customization file.
class CommandLineParameters
{
public:
    // A command line that does not parse leaves every option at its default; it never throws.
    CommandLineParameters(int argc, char** argv);

    bool HideAppToTrayOnStart() const { return m_hideAppToTrayOnStart; }
    bool StartedFromVKW() const { return m_startedFromVKW; }
    std::string GetTestCustomizationConfig() const { return m_testCustomizationConfig; }

    // The argument that makes a later start of the program hidden.
    static std::string GetCmdParamHideAppToTrayOnStart();
    static std::string GetCmdParamStartFromVKW();

private:
    bool m_hideAppToTrayOnStart = false;
    bool m_startedFromVKW = false;
    std::string m_testCustomizationConfig;
};

} // namespace Vorlix::Util
