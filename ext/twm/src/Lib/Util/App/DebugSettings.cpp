#include "Util/App/DebugSettings.h"

#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <cstdlib>
#include <locale>

namespace Vorlix::Util {

class DebugSettings::Impl
{
public:
    boost::property_tree::ptree tree;
};

namespace {

const char* Env(const char* name)
{
    return std::getenv(name);
}

} // namespace

std::string DebugSettings::FilePath()
{
    std::string path = "~/.config/vorlix/tw/debug.ini";
    std::string home;
    if (const char* value = Env("HOME")) {
        home = value;
    } else if (const char* value = Env("USERPROFILE")) {
        home = value;
    } else {
        const char* drive = Env("HOMEDRIVE");
        const char* folder = Env("HOMEPATH");
        // Half a home folder would point the debug file somewhere unrelated (for example the root).
        if (!drive || !folder)
            return {};
        home = std::string(drive) + folder;
    }
    return home + path.substr(1);
}

DebugSettings::DebugSettings()
    : m_impl(std::make_unique<Impl>())
{
    const std::string path = FilePath();
    if (path.empty())
        return;
    try {
        boost::property_tree::read_ini(path, m_impl->tree, std::locale());
    } catch (...) {
        m_impl->tree.clear();
    }
}

DebugSettings::~DebugSettings() = default;

int DebugSettings::GetCaptureGraphBuilderType() const
{
    return m_impl->tree.get<std::string>("Capture.graph_builder", "mixed") == "separated" ? 1 : 0;
}

int DebugSettings::GetProjectStreamBuilderType() const
{
    return m_impl->tree.get<std::string>("Project.streams_builder", "videomixer") == "smartmap" ? 1 : 0;
}

} // namespace Vorlix::Util
