#include <testsupport/PulseDaemon.h>

#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

using Klipwerk::Test::PulseDaemon;

// The server comes up for whoever runs the tests (root included) with its null sink and tone input,
// points this process's clients at itself while it runs, and takes modules loaded and unloaded.
TEST(PulseDaemonTest, StartsPrivatelyWithANullSinkAndAToneInput)
{
    const QByteArray before = qgetenv("PULSE_SERVER");
    PulseDaemon daemon;
    KW_START_PULSE(daemon);
    SCOPED_TRACE(geteuid() == 0 ? "as root" : "as a user");

    EXPECT_TRUE(daemon.isRunning());
    const QString address = daemon.serverAddress();
    EXPECT_EQ(qEnvironmentVariable("PULSE_SERVER"), address);
    EXPECT_TRUE(QFileInfo(address.mid(5)).exists());
    if (const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR"); !runtime.isEmpty()) {
        EXPECT_TRUE(address.startsWith("unix:" + runtime + "/kwpulse-")) << address.toStdString();
    }

    EXPECT_TRUE(daemon.control({"list", "short", "sinks"}).contains("kw_null"));
    QStringList sources = daemon.sourceNames();
    EXPECT_TRUE(sources.contains(daemon.monitorName()));
    EXPECT_TRUE(sources.contains("kw_tone"));
    EXPECT_TRUE(daemon.control({"list", "sources"}).contains("Tone at 440 Hz"));

    const int module = daemon.loadModule("module-sine-source", "source_name=kw_extra frequency=1000");
    ASSERT_GE(module, 0);
    EXPECT_TRUE(daemon.sourceNames().contains("kw_extra"));
    EXPECT_TRUE(daemon.unloadModule(module));
    EXPECT_FALSE(daemon.sourceNames().contains("kw_extra"));

    daemon.control({"set-source-volume", "kw_tone", "80%"});
    EXPECT_EQ(daemon.sourceVolumePercent("kw_tone"), 80);

    const QString folder = QFileInfo(address.mid(5)).absolutePath();
    daemon.stop();
    EXPECT_FALSE(daemon.isRunning());
    EXPECT_EQ(qgetenv("PULSE_SERVER"), before);
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(PulseDaemonTest, StartsWithoutAToneWhenAskedTo)
{
    if (!PulseDaemon::isInstalled())
        GTEST_SKIP() << "pulseaudio is not installed";
    PulseDaemon daemon;
    PulseDaemon::Options options;
    options.toneInput = false;
    ASSERT_TRUE(daemon.start(options)) << daemon.error().toStdString();
    EXPECT_EQ(daemon.sourceNames(), QStringList {daemon.monitorName()});
}
