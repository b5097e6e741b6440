// The slideshow wizard as the main window runs it, on a real display: three stills and a music file go in
// through the wizard's own buttons and file dialogs, the build ends with "OK", and the project the window then
// saves is exported by an automated run of the program. The film lasts what the wizard built, has sound, and
// shows each still while its slide plays.
#include "QueuedFileDialogs.h"
#include "SlideshowBuildTestSupport.h"
#include "WindowRig.h"

#include "Format.h"
#include "ProgramSupport.h"
#include "gui/MainWindow/TimelineProvider.h"
#include "gui/SlideshowMaster/SlideshowMaster.h"

#include "BeatDetection/Controller.h"
#include "Media/File.h"
#include "Timeline/Object.h"

#include <libVQtUi/StandardDialogs.h>

#include <gtest/gtest.h>

#include <testsupport/ProgramSession.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <deque>
#include <memory>

namespace {

using SlideshowBuildTest::colourAt;
using SlideshowBuildTest::near;
using SlideshowBuildTest::StepScript;
using SlideshowBuildTest::TransitionCatalogue;

QString solidStill(QString const& name, QString const& colour)
{
    return Klipwerk::Test::TestMedia::generate(QString("slideshow-window-%1.png").arg(name),
        {"-f", "lavfi", "-i", QString("color=c=%1:s=640x360").arg(colour), "-frames:v", "1"});
}

QString sineMusic()
{
    return Klipwerk::Test::TestMedia::generate("slideshow-window-sine-10s.mp3",
        {"-f", "lavfi", "-i", "sine=frequency=330:sample_rate=44100:duration=10", "-c:a", "libmp3lame"});
}

class SlideshowWizardWindowTest : public ShellTest::WindowFixture
{
protected:
    SlideshowWizardWindowTest()
    {
        dialogs = std::make_shared<QueuedFileDialogs>();
        Vorlix::Gui::StandardDialogs::setBackend(dialogs);
    }
    ~SlideshowWizardWindowTest() override
    {
        window.reset();
        ShellTest::settle();
        Vorlix::Gui::StandardDialogs::setBackend(nullptr);
    }

    Slideshow::Controller slideshows;
    BeatDetection::Controller beats;
    SlideshowTest::Presenter presenter;
    TransitionCatalogue catalogue;
    std::shared_ptr<QueuedFileDialogs> dialogs;
};

TEST_F(SlideshowWizardWindowTest, StillsAndMusicThroughTheWizardBecomeAFilmOfThoseStills)
{
    struct Still
    {
        QString path;
        QColor colour;
    };
    std::vector<Still> const stills {{solidStill("red", "0xd02020"), QColor(0xd0, 0x20, 0x20)},
        {solidStill("green", "0x20c040"), QColor(0x20, 0xc0, 0x40)},
        {solidStill("blue", "0x2040d0"), QColor(0x20, 0x40, 0xd0)}};
    QString const music = sineMusic();
    for (Still const& still : stills)
        ASSERT_FALSE(still.path.isEmpty());
    ASSERT_FALSE(music.isEmpty());
    dialogs->answers = {{stills[0].path, stills[1].path, stills[2].path}, {music}};

    makeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    SlideshowMaster* wizard = nullptr;
    auto const child = [&](char const* name) { return wizard->findChild<QWidget*>(name); };
    auto const click = [&](char const* name) { QTest::mouseClick(child(name), Qt::LeftButton); };
    auto const settledWith = [&](std::size_t slides, std::size_t audios) {
        Slideshow::Object const* show = wizard->workingSlideshow();
        return show->slides.size() == slides && show->audios.size() == audios
            && SlideshowBuildTest::BuilderRig::settled(show);
    };
    QString shownLength;
    StepScript script({
        {[&] { return (wizard = qobject_cast<SlideshowMaster*>(QApplication::activeModalWidget())) != nullptr; },
            [&] { click("buttonAddFile"); }},
        {[&] { return settledWith(3, 0); },
            [&] {
                // Cuts: the film then ends where the last slide does.
                click("buttonTransition");
                click("noTransitionButton");
                click("buttonMusic");
                click("addAudioButton");
            }},
        {[&] { return settledWith(3, 1); },
            [&] {
                // Every slide keeps its default length.
                click("noBitDetectionButton");
                QTimer::singleShot(0, wizard, [&] { click("buttonFinish"); });
            }},
        {[&] { return static_cast<QPushButton*>(child("buttonFinish"))->text() == "OK"; },
            [&] {
                shownLength = static_cast<QLabel*>(child("slideshowDurationLabel"))->text();
                click("buttonFinish");
            }},
    });
    window->showSlideshowMaster();
    ASSERT_TRUE(script.done());
    EXPECT_EQ(dialogs->captions, (QStringList {"Open Media Files", "Open Audio Files"}));

    Timeline::Object const* timeline = window->timelineProvider()->timeline();
    auto const slides = timeline->trackTiming(TrackTypes::MainVideo);
    ASSERT_EQ(slides.size(), 3u);
    long long const length = timeline->trackDuration(slides);
    EXPECT_TRUE(shownLength.startsWith(Format::timeMs(length))) << shownLength.toStdString();
    EXPECT_FALSE(timeline->trackTiming(TrackTypes::Music).empty());
    std::vector<double> middles;
    for (auto const& entry : slides) {
        Timeline::ClipTiming const& timing = timeline->clips.at(entry.second);
        middles.push_back((timing.timestamp + timing.duration / 2) / 1000.0);
    }

    QString const project = filePath("slideshow.klwp");
    ASSERT_TRUE(window->timelineProvider()->save(project));
    window.reset();
    ShellTest::settle();

    // The automated export of the saved project.
    QString const out = filePath("out");
    ASSERT_TRUE(QDir().mkpath(out));
    QString const log = out + "/export.log";
    QProcess run;
    run.setProcessEnvironment(Klipwerk::Test::keepingGlDriverLoaded(QProcessEnvironment::systemEnvironment()));
    run.start("timeout",
        {"300", KW_KLIPWERK_APP, "--test-mode", "--test-type=export-time-measure", "--input-project=" + project,
            "--output-file=" + out + "/slideshow", "--preset=MP4 H.264 / AAC", "--resolution=640_360",
            "--frame-rate=25_1", "--log-path=" + log});
    ASSERT_TRUE(run.waitForFinished(320000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().right(3000).toStdString();
    QFile logFile(log);
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(logFile.readAll().contains("Export Status      :\tOK\n"));

    QString const film = out + "/slideshow.mp4";
    QJsonObject const probed = Klipwerk::Test::Program::probe(film);
    QJsonObject const video = Klipwerk::Test::Program::streamOf(probed, "video");
    ASSERT_FALSE(video.isEmpty());
    EXPECT_FALSE(Klipwerk::Test::Program::streamOf(probed, "audio").isEmpty()) << "the music";
    double const seconds = video.value("duration").toString().toDouble();
    EXPECT_LE(std::abs(seconds * 1000 - double(length)), 40.0 + 1) << seconds << " s for " << length << " ms";

    // Each slide's still in the middle of its time.
    for (std::size_t index = 0; index < middles.size(); ++index) {
        QColor const shown = colourAt(film, middles[index]);
        EXPECT_TRUE(near(shown, stills[index].colour))
            << "slide " << index << " at " << middles[index] << " s shows " << shown.name().toStdString();
    }
}

} // namespace
