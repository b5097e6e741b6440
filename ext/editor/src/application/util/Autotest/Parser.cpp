#include "util/Autotest/Parser.h"

#include "Autotest/Object.h"
#include "Message/View.h"
#include "Types/String.h"

#include <QCoreApplication>

#include <deque>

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
        option("quality", "mode", "Set video quality <mode>."),
        option("preset", "preset", "Set export preset <preset>."),
        option("save-check-path", "path", "Set path for check result <path>."),
        option("frame-count", "frames_count", "Set frame count <frame_count>."),
        option("input-files", "input_files", "Set input file paths <input_file>."),
        option("input-folders", "input_folders", "Set folder paths <input_folders>.")};
    m_parser.addOptions(m_options);
}

// Owns the published run and the texts it points to.
class Parser::Run : public Message::View<Object>
{
public:
    Run()
        : PubSub::Agent("Autotest::Parser")
    { }
    ~Run() override
    {
        if (m_test)
            doRemove(m_test.get());
    }

    void publish(std::unique_ptr<Object> test)
    {
        m_test = std::move(test);
        doAdd(m_test.get(), true);
    }
    Types::String const* keep(QString const& text)
    {
        m_texts.emplace_back(text);
        return &m_texts.back();
    }
    Object const* test() const { return m_test.get(); }

private:
    std::deque<Types::String> m_texts;
    std::unique_ptr<Object> m_test;
};

Parser::~Parser() = default;

Object const* Parser::test() const
{
    return m_run ? m_run->test() : nullptr;
}

bool Parser::parse(QStringList const& arguments)
{
    if (!m_parser.parse(arguments) || !m_parser.isSet(QStringLiteral("test-mode")))
        return false;
    m_testMode = true;
    return true;
}

void Parser::start()
{
    if (!m_testMode || m_run)
        return;
    m_run = std::make_unique<Run>();
    auto test = std::make_unique<Object>();
    static char const* const types[]
        = {"export-time-measure", "check-video-effects", "check-transitions", "open-files"};
    QString const type = m_parser.value(QStringLiteral("test-type"));
    for (int i = 0; i < 4; ++i) {
        if (type == QLatin1String(types[i]) || type == QString::number(i))
            test->testType = TestType(i);
    }
    auto text = [this](char const* name) -> Types::String const* {
        QString const value = m_parser.value(QString::fromLatin1(name));
        return value.isEmpty() ? nullptr : m_run->keep(value);
    };
    test->inputProject = text("input-project");
    test->outputFile = text("output-file");
    test->preset = text("preset");
    test->saveCheckPath = text("save-check-path");
    bool counted = false;
    int const frames = m_parser.value(QStringLiteral("frame-count")).toInt(&counted);
    if (counted)
        test->frameCount = frames;
    for (QString const& value : m_parser.values(QStringLiteral("input-files"))) {
        for (QString const& file : value.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            test->inputFiles.push_back(m_run->keep(file));
    }
    m_run->publish(std::move(test));
}

} // namespace Autotest
