#include "Util/App/CommandLineParameters.h"

#include <boost/program_options.hpp>
#include <glog/logging.h>

#include <exception>

namespace Vorlix::Util {

const std::string VKWName = "Klipwerk";

CommandLineParameters::CommandLineParameters(int argc, char** argv)
{
    namespace po = boost::program_options;
    bool hide = false;
    std::string source;
    std::string testConfig;
    try {
        po::options_description description;
        description.add_options()
            ("hideAppToTrayOnStart,h", po::value<bool>(&hide), "Hide application to tray on start")
            ("source,s", po::value<std::string>(&source), "Started from VKW")
            ("test-customization-config", po::value<std::string>(&testConfig), "Use test customization configuration");
        const auto style = po::command_line_style::unix_style | po::command_line_style::allow_long_disguise;
        po::variables_map values;
        po::store(po::command_line_parser(argc, argv).options(description).style(style).allow_unregistered().run(),
                  values);
        po::notify(values);
        m_hideAppToTrayOnStart = hide;
        m_testCustomizationConfig = testConfig;
    } catch (const std::exception& error) {
        VLOG(10) << "Failed to parse command line, error: " << error.what();
        source.clear();
    }
    m_startedFromVKW = source == VKWName;
}

std::string CommandLineParameters::GetCmdParamHideAppToTrayOnStart()
{
    return "--hideAppToTrayOnStart=true";
}

std::string CommandLineParameters::GetCmdParamStartFromVKW()
{
    return "--source " + VKWName;
}

} // namespace Vorlix::Util
