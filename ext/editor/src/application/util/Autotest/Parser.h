#pragma once

#include "Autotest/View.h"
#include "Types/String.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QStringList>

#include <deque>
#include <map>
#include <memory>

namespace Autotest {

class Object;
class ResultLogger;

// The autotest options of the command line. In test mode start() builds the test run they
// describe and its result logger, and asks for the run's addition; the autotest controller owns
// and plays it. Removing the run destroys its logger, which writes the final log.
class Parser : public View
{
public:
    Parser();
    ~Parser() override;

    // True only when the arguments parse and "test-mode" is among them; then test mode is on.
    bool parse(QStringList const& arguments);
    void start();
    void fillAutotest(Object* test) const;
    // The published run; null before start() or outside test mode.
    Object const* test() const;
    bool isTestMode() const { return m_testMode; }
    // A logged run whose result was not a pass, or that never ended.
    bool hasFailed() const;
    QList<QCommandLineOption> const& options() const { return m_options; }

protected:
    using View::autotestRemoved;
    void autotestRemoved(Object const* test) override;

private:
    QCommandLineParser m_parser;
    QList<QCommandLineOption> m_options;
    bool m_testMode = false;
    bool m_started = false;
    bool m_failed = false;
    Types::String m_logPath;
    Types::String m_inputProject;
    Types::String m_outputFile;
    Types::String m_preset;
    Types::String m_saveCheckPath;
    std::deque<Types::String> m_inputFiles;
    std::map<Object const*, std::unique_ptr<ResultLogger>> m_loggers;
    // A run that no controller took; kept so that it still has an owner.
    std::unique_ptr<Object> m_unclaimed;
};

} // namespace Autotest
