// A built slideshow goes the whole way: three stills and a tone become a timeline, the composition engine renders
// it, the export job writes it with a shipped preset, and ffprobe and ffmpeg read the file back.
#include "SlideshowBuildTestSupport.h"

#include "ExportJobFixture.h"

#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Media/File.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QJsonObject>

#include <memory>

namespace {

using namespace SlideshowBuildTest;

QString tone(double seconds)
{
    return Klipwerk::Test::TestMedia::generate(QString("slideshow-sine-%1s.wav").arg(seconds),
        {"-f", "lavfi", "-i", QString("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds), "-c:a",
            "pcm_s16le"});
}

class SlideshowBuildExport : public ExportTest::ExportJob
{
protected:
    void SetUp() override
    {
        ExportJob::SetUp();
        rig = std::make_unique<BuilderRig>();
    }
    void TearDown() override
    {
        rig.reset();
        Vorlix::App::Application::SetSettingsManager(nullptr);
    }

    std::unique_ptr<BuilderRig> rig;
};

TEST_F(SlideshowBuildExport, ThreeStillsAndATenSecondToneExportAsTwelveSecondsOfTheirColours)
{
    QColor const colours[] = {Qt::red, Qt::green, Qt::blue};
    std::vector<QString> stills;
    for (QColor const& colour : colours)
        stills.push_back(SlideshowTest::still(colour.name().mid(1), 320, 240, colour));
    rig->fill(stills, {tone(10.0)});
    rig->configure([](Slideshow::Object& s) { s.adjustSlidesToBeats = false; });
    SlideshowBuilder builder(rig->timeline, nullptr);
    builder.build(rig->show);
    ASSERT_EQ(builder.state(), SlideshowBuilder::Done);
    ASSERT_EQ(builder.totalDuration(), 12000);
    EXPECT_EQ(BuilderRig::durations(rig->track(TrackTypes::Music)), (std::vector<long long> {10000, 2000}));

    Timeline::Object const* timeline = rig->timeline;
    ASSERT_TRUE(waitUntil([&] {
        for (auto const& entry : timeline->clips) {
            if (!entry.first->file || entry.first->file->isOpening)
                return false;
        }
        return timeline->composition && timeline->composition->range && timeline->composition->range->to == 12000;
    }));
    for (auto const& entry : timeline->clips)
        ASSERT_TRUE(entry.first->file->isOpened);

    Export::PresetProvider provider;
    ASSERT_TRUE(choose(provider, "MP4 H.264 / AAC"));
    QString const output = filePath("slideshow.mp4");
    QStringList events;
    {
        Export::Transcoder job;
        QObject::connect(&job, &Export::Transcoder::failed, [&](Vorlix::Proc::ProcessingError) { events << "failed"; });
        QObject::connect(&job, &Export::Transcoder::stopped, [&] { events << "stopped"; });
        QString error;
        ASSERT_TRUE(job.initialize({timeline->composition, output, &provider}, error)) << error.toStdString();
        ASSERT_TRUE(waitUntil([&] { return events.contains("stopped"); }, 120000));
    }
    ASSERT_EQ(events, QStringList {"stopped"});

    QJsonObject const probed = ExportTest::probe(output);
    ASSERT_FALSE(probed.isEmpty());
    double const frame = 1.0 / 25;
    EXPECT_NEAR(probed["format"].toObject()["duration"].toString().toDouble(), 12.0, frame);
    QJsonObject const video = ExportTest::streamOf(probed, "video");
    ASSERT_FALSE(video.isEmpty());
    EXPECT_NEAR(video["duration"].toString().toDouble(), 12.0, frame);
    EXPECT_FALSE(ExportTest::streamOf(probed, "audio").isEmpty());
    for (int slide = 0; slide < 3; ++slide) {
        QColor const seen = colourAt(output, slide * 4.0 + 2.0);
        EXPECT_TRUE(near(seen, colours[slide])) << slide << ": " << seen.name().toStdString();
    }
}

} // namespace
