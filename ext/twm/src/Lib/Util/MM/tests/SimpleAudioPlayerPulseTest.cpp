#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSoundEffect>
#include <QTest>

#include <algorithm>

#include <testsupport/PulseDaemon.h>
#include <testsupport/TestMedia.h>

#include "Util/MM/SimpleAudioPlayer.h"

using Klipwerk::Test::PulseDaemon;

namespace {

// A private sound server with its null sink alone.
class SimpleAudioPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PulseDaemon::Options options;
        options.toneInput = false;
        KW_START_PULSE_WITH(daemon, options);
    }

    PulseDaemon daemon;
};

} // namespace

TEST_F(SimpleAudioPlayerTest, TwoSoundsStartedAtOncePlayTogetherOnTheSoundServer)
{
    Klipwerk::Test::AudioSpec spec;
    spec.durationSec = 6.0;
    const QString wave = Klipwerk::Test::TestMedia::audio(spec);
    ASSERT_FALSE(wave.isEmpty());

    const QStringList sinks = daemon.listShort(QStringLiteral("sinks"));
    ASSERT_EQ(sinks.size(), 1);
    const QString nullSink = sinks.front().section('\t', 0, 0);

    Vorlix::Tarnwell::SimpleAudioPlayer player;
    player.AsyncPlay(Vorlix::ioPath(wave.toStdString()));
    player.AsyncPlay(Vorlix::ioPath(wave.toStdString()));

    // Both sounds are streams into the null sink at the same time, and the sink plays.
    QStringList inputs;
    QString state;
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        inputs = daemon.listShort(QStringLiteral("sink-inputs"));
        state = daemon.listShort(QStringLiteral("sinks")).value(0).section('\t', -1);
        if (inputs.size() == 2 && state == QStringLiteral("RUNNING"))
            break;
        QTest::qWait(50);
    }
    ASSERT_EQ(inputs.size(), 2) << inputs.join('\n').toStdString();
    EXPECT_EQ(state, QStringLiteral("RUNNING"));
    for (const QString& input : inputs)
        EXPECT_EQ(input.section('\t', 1, 1), nullSink) << input.toStdString();
}

TEST_F(SimpleAudioPlayerTest, FileThatCannotBePlayedIsSilentlyNotHeard)
{
    const auto effects = [] { return QCoreApplication::instance()->findChildren<QSoundEffect*>(); };
    Vorlix::Tarnwell::SimpleAudioPlayer().AsyncPlay(Vorlix::ioPath("/nonexistent/kw-no-sound.wav"));
    ASSERT_FALSE(effects().isEmpty());
    // Checked once the attempt has failed, however long loading takes (a sound that goes while its file
    // still loads blocks the application's exit in Qt's sample cache): its effect reports the error, or
    // is already gone.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<QSoundEffect*> left = effects();
            return std::all_of(left.begin(), left.end(),
                [](const QSoundEffect* effect) { return effect->status() == QSoundEffect::Error; });
        },
        30000));
    EXPECT_TRUE(daemon.listShort(QStringLiteral("sink-inputs")).isEmpty());
}
