#include "Util/App/CommandLineParameters.h"
#include "Util/App/DebugSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <vector>

using Vorlix::Util::CommandLineParameters;
using Vorlix::Util::DebugSettings;

namespace {

CommandLineParameters Parse(std::vector<std::string> args)
{
    args.insert(args.begin(), "capture");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    return CommandLineParameters(static_cast<int>(args.size()), argv.data());
}

struct CommandLineCase
{
    std::vector<std::string> args;
    bool hide;
    bool fromEditor;
    std::string testConfig;
};

} // namespace

TEST(CommandLineParameters, ReadsOptionsAndKeepsDefaultsOnParseErrors)
{
    const std::vector<CommandLineCase> cases = {
        {{}, false, false, ""},
        {{"--hideAppToTrayOnStart=true"}, true, false, ""},
        {{"--hideAppToTrayOnStart", "yes"}, true, false, ""},
        {{"-h", "true"}, true, false, ""},
        {{"-htrue"}, true, false, ""},
        {{"-hideAppToTrayOnStart=on"}, true, false, ""},
        {{"--hide=1"}, true, false, ""},
        {{"-h", "no"}, false, false, ""},
        {{"--source", "Klipwerk"}, false, true, ""},
        {{"-s", "Klipwerk"}, false, true, ""},
        {{"--source", "klipwerk"}, false, false, ""},
        {{"--verbose", "--source=Klipwerk", "-h", "1"}, true, true, ""},
        {{"--test-customization-config", "/tmp/c.ini"}, false, false, "/tmp/c.ini"},
        // A trailing option without its value spoils the whole parse.
        {{"--source", "Klipwerk", "--test-customization-config=/x", "-h"}, false, false, ""},
        {{"-h", "maybe", "--source", "Klipwerk"}, false, false, ""},
    };
    for (const CommandLineCase& c : cases) {
        std::string joined;
        for (const std::string& arg : c.args)
            joined += arg + " ";
        const CommandLineParameters parameters = Parse(c.args);
        EXPECT_EQ(parameters.HideAppToTrayOnStart(), c.hide) << joined;
        EXPECT_EQ(parameters.StartedFromVKW(), c.fromEditor) << joined;
        EXPECT_EQ(parameters.GetTestCustomizationConfig(), c.testConfig) << joined;
    }
}

TEST(CommandLineParameters, ArgumentTextsMatchWhatTheParserReads)
{
    EXPECT_EQ(CommandLineParameters::GetCmdParamHideAppToTrayOnStart(), "--hideAppToTrayOnStart=true");
    EXPECT_EQ(CommandLineParameters::GetCmdParamStartFromVKW(), "--source Klipwerk");
    EXPECT_TRUE(Parse({CommandLineParameters::GetCmdParamHideAppToTrayOnStart()}).HideAppToTrayOnStart());
}

namespace {

struct DebugCase
{
    const char* content; // null: no file
    int graphBuilder;
    int streamsBuilder;
};

} // namespace

TEST(DebugSettings, ReadsBuilderTypesFromTheHomeFolder)
{
    const std::vector<DebugCase> cases = {
        {nullptr, 0, 0},
        {"[Capture]\ngraph_builder=separated\n", 1, 0},
        {"[Capture]\ngraph_builder=Separated\n", 0, 0},
        {"[Capture]\ngraph_builder=mixed\n[Project]\nstreams_builder=videomixer\n", 0, 0},
        {"[Project]\nstreams_builder=smartmap\n", 0, 1},
        {"[Project]\nstreams_builder=SmartMap\n", 0, 0},
        {"graph_builder=separated\n", 0, 0},
        {"[Capture\ngraph_builder=separated\n", 0, 0},
        {"[Capture]\ngraph_builder=separated\n[Capture]\n", 0, 0},
    };
    for (const DebugCase& c : cases) {
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        ASSERT_EQ(setenv("HOME", home.path().toUtf8().constData(), 1), 0);
        if (c.content) {
            ASSERT_TRUE(QDir(home.path()).mkpath(".config/vorlix/tw"));
            QFile file(home.filePath(".config/vorlix/tw/debug.ini"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        const DebugSettings settings;
        EXPECT_TRUE(settings.IsDebug());
        EXPECT_EQ(settings.GetCaptureGraphBuilderType(), c.graphBuilder) << (c.content ? c.content : "(none)");
        EXPECT_EQ(settings.GetProjectStreamBuilderType(), c.streamsBuilder) << (c.content ? c.content : "(none)");
    }
}

TEST(DebugSettings, HomeComesFromTheFirstVariableSetAndWithoutOneThereIsNoFile)
{
    for (const char* name : {"HOME", "USERPROFILE", "HOMEDRIVE", "HOMEPATH"})
        unsetenv(name);
    EXPECT_EQ(DebugSettings::FilePath(), "");
    setenv("HOMEPATH", "/users/me", 1);
    EXPECT_EQ(DebugSettings::FilePath(), "");
    setenv("HOMEDRIVE", "/mnt", 1);
    EXPECT_EQ(DebugSettings::FilePath(), "/mnt/users/me/.config/vorlix/tw/debug.ini");
    setenv("USERPROFILE", "/profile", 1);
    EXPECT_EQ(DebugSettings::FilePath(), "/profile/.config/vorlix/tw/debug.ini");
    setenv("HOME", "/home/me", 1);
    EXPECT_EQ(DebugSettings::FilePath(), "/home/me/.config/vorlix/tw/debug.ini");

    unsetenv("HOME");
    unsetenv("USERPROFILE");
    unsetenv("HOMEDRIVE");
    const DebugSettings settings;
    EXPECT_EQ(settings.GetCaptureGraphBuilderType(), 0);
}
