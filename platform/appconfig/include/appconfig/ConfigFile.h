#pragma once

#include <corebase/IoPath.h>

#include <memory>
#include <string>

namespace Vorlix::App {

// A key/value configuration file in INI form; keys of the first section need no group ("Key=value").
class ConfigFile
{
public:
    // Opens the file for reading; throws Vorlix::RuntimeException when it is missing, unreadable or malformed.
    explicit ConfigFile(const ioPath& path);
    ~ConfigFile();

    bool HasKey(const std::string& key) const;
    // The key's text (UTF-8), empty when it is absent.
    std::string GetValue(const std::string& key) const;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Vorlix::App
