#include "util/Autotest/Parser.h"

#include <QCoreApplication>

namespace Autotest {

namespace {

QCommandLineOption option(char const* name, char const* valueName = nullptr, char const* help = nullptr)
{
    if (!valueName)
        return QCommandLineOption(QString::fromLatin1(name));
    return QCommandLineOption(QString::fromLatin1(name), QCoreApplication::translate("AutotestParser", help),
        QCoreApplication::translate("AutotestParser", valueName));
}

} // namespace

Parser::Parser()
{
    m_options = {option("test-mode"), option("log-clear"), option("log-file-info"),
        option("log-path", "path", "Write log into file <path>."),
        option("test-type", "type", "Type of the current test <type>."),
        option("input-project", "path", "Target project for test <path>."),
        option("output-file", "path", "Target file for export <path>."),
        option("resolution", "width_height", "Set export resolution width_height."),
        option("frame-rate", "fpsN_fpsD", "Set export frame rate <fpsN_fpsD>."),
        option("sample-rate", "rate", "Set export sample rate <rate>."),
        option("resize-mode", "mode", "Set video resize mode <mode>."),
        option("quality", "mode", "Set video quality <mode>."), option("preset", "preset", "Set export preset <preset>."),
        option("save-check-path", "path", "Set path for check result <path>."),
        option("frame-count", "frames_count", "Set frame count <frame_count>."),
        option("input-files", "input_files", "Set input file paths <input_file>."),
        option("input-folders", "input_folders", "Set folder paths <input_folders>.")};
    m_parser.addOptions(m_options);
}

Parser::~Parser() = default;

bool Parser::parse(QStringList const& arguments)
{
    if (!m_parser.parse(arguments) || !m_parser.isSet(QStringLiteral("test-mode")))
        return false;
    m_testMode = true;
    return true;
}

void Parser::start()
{ }

} // namespace Autotest
