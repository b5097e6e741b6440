#include "gui/ExportResultDialog.h"

#include <libApplication/Application.h>
#include <libApplication/SettingsManager.h>
#include <testsupport/PulseDaemon.h>
#include <testsupport/TempDir.h>

#include <QDeadlineTimer>
#include <QTest>

#include <gtest/gtest.h>

using Klipwerk::Test::PulseDaemon;

namespace {

// Polls the server's sound streams until `done` accepts them or 30 s have passed.
template <class Done> QStringList inputsOnceDone(PulseDaemon const& daemon, Done done)
{
    QStringList inputs = daemon.listShort(QStringLiteral("sink-inputs"));
    QDeadlineTimer const deadline(30000);
    while (!done(inputs) && !deadline.hasExpired()) {
        QTest::qWait(20);
        inputs = daemon.listShort(QStringLiteral("sink-inputs"));
    }
    return inputs;
}

class ExportResultSoundTest : public Klipwerk::Test::TempDir
{
protected:
    void SetUp() override
    {
        PulseDaemon::Options options;
        options.toneInput = false;
        KW_START_PULSE_WITH(daemon, options);
        // The sounds the build wrote beside the program; a fresh store, in which notifications are on.
        qputenv("KLIPWERK_RESOURCES", KW_PROGRAM_FOLDER);
        Vorlix::App::Application::SetSettingsManager(Vorlix::App::SettingsManager::AtPath(filePath("app.ini")));
    }
    void TearDown() override
    {
        Vorlix::App::Application::SetSettingsManager(nullptr);
        qunsetenv("KLIPWERK_RESOURCES");
    }

    PulseDaemon daemon;
};

} // namespace

TEST_F(ExportResultSoundTest, ASuccessIsHeardOnTheSoundServerUntilItsSoundEnds)
{
    QStringList const sinks = daemon.listShort(QStringLiteral("sinks"));
    ASSERT_EQ(sinks.size(), 1);
    QString const nullSink = sinks.front().section('\t', 0, 0);
    ASSERT_TRUE(daemon.listShort(QStringLiteral("sink-inputs")).isEmpty());

    {
        ExportResultDialog dialog(nullptr);
        dialog.setResult(ExportResultDialog::Success);
    }
    // The sound goes on after the dialog is gone, as one stream into the null sink, and then ends.
    QStringList const playing = inputsOnceDone(daemon, [](QStringList const& inputs) { return !inputs.isEmpty(); });
    ASSERT_EQ(playing.size(), 1) << playing.join('\n').toStdString();
    EXPECT_EQ(playing.front().section('\t', 1, 1), nullSink) << playing.front().toStdString();
    QStringList const after = inputsOnceDone(daemon, [](QStringList const& inputs) { return inputs.isEmpty(); });
    EXPECT_TRUE(after.isEmpty()) << after.join('\n').toStdString();
}
