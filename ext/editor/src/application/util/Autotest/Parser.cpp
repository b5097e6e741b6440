#include "util/Autotest/Parser.h"

#include "Autotest/Object.h"
#include "Autotest/ResultLogger.h"
#include "Filesystem.h"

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

// One of the names, by position; `fallback` for any other text.
int indexOf(QString const& text, std::initializer_list<char const*> names, int fallback)
{
    int index = 0;
    for (char const* name : names) {
        if (text == QLatin1String(name))
            return index;
        ++index;
    }
    return fallback;
}

// Two integers joined by "_"; false, with both left alone, for any other number of parts.
bool readPair(QString const& text, int& first, int& second)
{
    QStringList const parts = text.split(QLatin1Char('_'));
    if (parts.size() != 2)
        return false;
    first = parts[0].toInt(nullptr, 10);
    second = parts[1].toInt(nullptr, 10);
    return true;
}

} // namespace

Parser::Parser()
    : PubSub::Agent("Parser")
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
        option("quality", "mode", "Set video quality <mode>."),
        option("preset", "preset", "Set export preset <preset>."),
        option("save-check-path", "path", "Set path for check result <path>."),
        option("frame-count", "frames_count", "Set frame count <frame_count>."),
        option("input-files", "input_files", "Set input file paths <input_file>."),
        option("input-folders", "input_folders", "Set folder paths <input_folders>.")};
    m_parser.addOptions(m_options);
}

Parser::~Parser()
{
    // Loggers of a run that never ended still write their log.
    m_loggers.clear();
    if (m_unclaimed)
        doRemove(m_unclaimed.get());
}

Object const* Parser::test() const
{
    return testObject();
}

bool Parser::hasFailed() const
{
    return m_failed || !m_loggers.empty();
}

bool Parser::parse(QStringList const& arguments)
{
    QCommandLineParser parser;
    parser.addOptions(m_options);
    if (!parser.parse(arguments) || !parser.isSet(QStringLiteral("test-mode")))
        return false;

    QStringList paths;
    if (parser.isSet(QStringLiteral("input-files")))
        paths << parser.value(QStringLiteral("input-files")).split(QLatin1Char(';'));
    if (parser.isSet(QStringLiteral("input-folders"))) {
        for (QString const& folder : parser.value(QStringLiteral("input-folders")).split(QLatin1Char(';')))
            paths << Filesystem::parseDirectory(folder);
    }
    paths.removeAll(QString());

    m_parser.parse(arguments);
    m_inputFiles.clear();
    for (QString const& path : paths)
        m_inputFiles.emplace_back(path);
    static_cast<QString&>(m_logPath) = m_parser.value(QStringLiteral("log-path"));
    static_cast<QString&>(m_inputProject) = m_parser.value(QStringLiteral("input-project"));
    static_cast<QString&>(m_outputFile) = m_parser.value(QStringLiteral("output-file"));
    static_cast<QString&>(m_preset) = m_parser.value(QStringLiteral("preset"));
    static_cast<QString&>(m_saveCheckPath) = m_parser.value(QStringLiteral("save-check-path"));
    m_testMode = true;
    return true;
}

void Parser::fillAutotest(Object* test) const
{
    auto isSet = [this](char const* name) { return m_parser.isSet(QString::fromLatin1(name)); };
    auto value = [this](char const* name) { return m_parser.value(QString::fromLatin1(name)); };
    if (isSet("test-type")) {
        test->testType = TestType(indexOf(
            value("test-type"), {"export-time-measure", "check-video-effects", "check-transitions", "open-files"}, 0));
    }
    if (isSet("input-project"))
        test->inputProject = &m_inputProject;
    if (isSet("output-file"))
        test->outputFile = &m_outputFile;
    if (isSet("preset"))
        test->preset = &m_preset;
    if (isSet("save-check-path"))
        test->saveCheckPath = &m_saveCheckPath;
    if (isSet("resolution"))
        readPair(value("resolution"), test->projectWidth, test->projectHeight);
    if (isSet("frame-rate"))
        readPair(value("frame-rate"), test->frameRateN, test->frameRateD);
    if (isSet("sample-rate"))
        test->sampleRate = value("sample-rate").toInt(nullptr, 10);
    if (isSet("resize-mode"))
        test->resizeMode = indexOf(value("resize-mode").toLower(), {"letterbox", "stretch", "crop"}, test->resizeMode);
    if (isSet("quality"))
        test->quality = indexOf(value("quality").toLower(), {"good", "better", "best"}, test->quality);
    if (isSet("frame-count"))
        test->frameCount = value("frame-count").toInt(nullptr, 10);
    if (!m_inputFiles.empty()) {
        test->inputFiles.clear();
        for (Types::String const& file : m_inputFiles)
            test->inputFiles.push_back(&file);
    }
}

void Parser::start()
{
    if (!m_testMode || m_started)
        return;
    m_started = true;
    auto test = std::make_unique<Object>();
    fillAutotest(test.get());

    if (std::unique_ptr<ResultLogger> logger = createResultLogger(test->testType)) {
        LogSettings settings;
        if (m_parser.isSet(QStringLiteral("log-clear")))
            settings |= LogSetting::LogClear;
        if (m_parser.isSet(QStringLiteral("log-file-info")))
            settings |= LogSetting::LogFileInfo;
        if (m_parser.isSet(QStringLiteral("log-path")))
            logger->setOutput(&m_logPath, settings);
        m_loggers[test.get()] = std::move(logger);
    }

    // The controller that answers takes the run over.
    Object* raw = test.release();
    doAdd(raw, false);
    if (!knows(raw)) {
        m_unclaimed.reset(raw);
        doAdd(raw, true);
    }
}

void Parser::autotestRemoved(Object const* test)
{
    auto it = m_loggers.find(test);
    if (it == m_loggers.end())
        return;
    std::unique_ptr<ResultLogger> logger = std::move(it->second);
    m_loggers.erase(it);
    if (!logger->succeeded())
        m_failed = true;
}

} // namespace Autotest
