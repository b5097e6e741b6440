#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QStringList>

#include <memory>

namespace Autotest {

class Object;

// The autotest options of the command line. In test mode start() publishes the test run they
// describe; stepping through its actions and logging the results are not built yet.
class Parser
{
public:
    Parser();
    ~Parser();

    // True only when the arguments parse and "test-mode" is among them; then test mode is on.
    bool parse(QStringList const& arguments);
    void start();
    // The published run; null before start() or outside test mode.
    Object const* test() const;
    bool isTestMode() const { return m_testMode; }
    QList<QCommandLineOption> const& options() const { return m_options; }

private:
    QCommandLineParser m_parser;
    QList<QCommandLineOption> m_options;
    bool m_testMode = false;
    class Run;
    std::unique_ptr<Run> m_run;
};

} // namespace Autotest
