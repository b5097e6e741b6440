#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace Klipwerk::Test {

// Everything glog and Qt's message handler print in this process, from the first test to the last. At the
// end of the run no text registered with addSecret may be in it: the run fails otherwise.
class LogCapture
{
public:
    // Installs the capture once; later calls do nothing.
    static void install();
    static QString text();
    // Whether text is in what was logged since the last mark().
    static bool loggedSinceMark(QString const& part);
    static void mark();
    static void addSecret(QByteArray const& secret);
    // The registered secrets found in the log, or in the given bytes.
    static QList<QByteArray> leaks();
    static QList<QByteArray> leaksIn(QByteArray const& bytes);
};

} // namespace Klipwerk::Test
