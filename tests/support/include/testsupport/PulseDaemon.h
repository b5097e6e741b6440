#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include <gtest/gtest.h>

namespace Klipwerk::Test {

class ProgramSession;

// A private sound server for one test: its own folder under XDG_RUNTIME_DIR, the native protocol on
// a socket there, a null sink (whose monitor is an input) and, optionally, a tone input: a sine tone
// played into the sink and offered as an input of its own over the sink's monitor. The tone comes in
// real time, as from a microphone (the server's generated sources deliver seconds at once). While the
// server runs, this process's sound clients reach it alone (PULSE_SERVER, no autospawn); stop() or the
// destructor ends it and restores the environment. Works for any user, root included. Tests that use it
// carry the ctest label "pulse".
class PulseDaemon
{
public:
    struct Options
    {
        bool toneInput = true;
        int frequency = 440;
        QString toneInputName = QStringLiteral("kw_tone");
        QString sinkName = QStringLiteral("kw_null");
    };

    PulseDaemon();
    ~PulseDaemon();
    PulseDaemon(const PulseDaemon&) = delete;
    PulseDaemon& operator=(const PulseDaemon&) = delete;

    // Whether the server, its tools and ffmpeg (which makes the tone) are installed.
    static bool isInstalled();

    // Starts the server and waits until it answers; false (and error()) when it does not.
    bool start();
    bool start(const Options& options);
    void stop();
    bool isRunning() const;

    QString error() const;
    QString serverAddress() const; // "unix:<folder>/native"
    // Programs the session starts from now on reach this server alone, as this process does.
    void shareWith(ProgramSession& session) const;
    const Options& options() const;
    // The monitor input of the null sink.
    QString monitorName() const;
    // The display name of the tone input ("Tone at 440 Hz").
    QString toneDescription() const;

    // Runs the control tool against this server; its output when it succeeds, null otherwise.
    QString control(const QStringList& arguments) const;
    // Loads a module; its index, or -1.
    int loadModule(const QString& name, const QString& arguments = QString()) const;
    bool unloadModule(int index) const;
    // The lines of the control tool's short listing of `what` ("sinks", "sink-inputs", ...).
    QStringList listShort(const QString& what) const;
    // The names of the inputs the server lists.
    QStringList sourceNames() const;
    // The input's volume in percent of its first channel, -1 when unknown.
    int sourceVolumePercent(const QString& source) const;

private:
    bool startTone();

    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Klipwerk::Test

// Starts `daemon` (a PulseDaemon) with default options, or with the given ones; skips the test when no
// server is installed and fails it when the server does not come up.
#define KW_START_PULSE_WITH(daemon, options)                                                                           \
    do {                                                                                                               \
        if (!::Klipwerk::Test::PulseDaemon::isInstalled()) {                                                           \
            GTEST_SKIP() << "pulseaudio is not installed";                                                             \
        }                                                                                                              \
        ASSERT_TRUE((daemon).start(options)) << (daemon).error().toStdString();                                        \
    } while (0)
#define KW_START_PULSE(daemon) KW_START_PULSE_WITH(daemon, ::Klipwerk::Test::PulseDaemon::Options())
