#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QStringList>

namespace Autotest {

// The autotest options of the command line. Not built in full yet: it declares the options and
// knows whether test mode is on; starting a test run does nothing.
class Parser
{
public:
    Parser();
    ~Parser();

    // True only when the arguments parse and "test-mode" is among them; then test mode is on.
    bool parse(QStringList const& arguments);
    void start();
    bool isTestMode() const { return m_testMode; }
    QList<QCommandLineOption> const& options() const { return m_options; }

private:
    QCommandLineParser m_parser;
    QList<QCommandLineOption> m_options;
    bool m_testMode = false;
};

} // namespace Autotest
