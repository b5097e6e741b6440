#pragma once

#include <memory>
#include <string>

namespace Vorlix::Util {

// The optional debug file "~/.config/vorlix/tw/debug.ini" that switches two builders of the capture program.
class DebugSettings
{
public:
    // A missing or malformed file gives the defaults; never throws for it.
    DebugSettings();
    ~DebugSettings();

    bool IsDebug() const { return true; }
    // "Capture.graph_builder": "separated" 1, anything else ("mixed" by default) 0.
    int GetCaptureGraphBuilderType() const;
    // "Project.streams_builder": "smartmap" 1, anything else ("videomixer" by default) 0.
    int GetProjectStreamBuilderType() const;

    // The debug file's path, empty when no home folder is known.
    static std::string FilePath();

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Vorlix::Util
