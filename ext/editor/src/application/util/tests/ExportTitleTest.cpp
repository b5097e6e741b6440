// A title clip over a picture clip, exported by the export job over the editor's own controllers and read
// back from the file: the title's text shows while its clip lasts and nowhere else.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "CompositionRig.h"
#include "CompositionTestSupport.h"
#include "MediaTestSupport.h"

#include "Composition/Controller.h"
#include "Connection/View.h"
#include "Effect/Helper.h"
#include "Media/OverlaySource.h"
#include "MediaSource/SourceController.h"
#include "Overlay/Item.h"
#include "Overlay/Preset.h"
#include "Resource/Controller.h"
#include "effects/SettingsFactory.h"
#include "transitions/SettingsFactory.h"

#include "ExportJobFixture.h"

#include <QTransform>

using namespace ExportTest;

namespace {

class OverlayLinker : public Connection::View<Composition::Range, Media::OverlaySource>
{
public:
    OverlayLinker()
        : PubSub::Agent("ExportTitleOverlays")
    { }
    void link(Composition::Range const* range, Media::OverlaySource const* source) { addConnection(range, source); }
};

// Pixels of a grey frame that are far from its grey: the text's ink, white on mid grey.
int inkIn(QByteArray const& grey)
{
    int ink = 0;
    for (char value : grey)
        ink += std::abs(static_cast<unsigned char>(value) - 126) > 60 ? 1 : 0;
    return ink;
}

class ExportTitle : public ExportJob, protected CompositionTest::ExportControllers
{
protected:
    MediaTest::FileRequester files;
    Media::Video settings;
    std::unique_ptr<Media::Source<Media::Video>> picture;
    Overlay::Preset preset;
    Media::OverlaySource title;
    CompositionTest::ClipTimeline timeline;
    OverlayLinker overlays;
};

} // namespace

TEST_F(ExportTitle, TitleTextShowsInTheExportedFramesOnlyWhileItsClipLasts)
{
    QString const clip = Klipwerk::Test::TestMedia::generate("export-title-grey.mp4",
        {"-f", "lavfi", "-i", "color=c=0x808080:size=640x360:rate=25:duration=2", "-c:v", "libx264", "-pix_fmt",
            "yuv420p"});
    ASSERT_FALSE(clip.isEmpty());
    Media::File* file = files.open(clip);
    ASSERT_TRUE(files.waitDone(file));
    ASSERT_FALSE(file->videoTracks.empty());

    settings.width = 640;
    settings.height = 360;
    settings.frameRateN = 25;
    settings.frameRateD = 1;
    Composition::Object* composition = timeline.compose(&settings);
    timeline.setLength(composition, 2000);
    picture = std::make_unique<Media::Source<Media::Video>>();
    picture->source = file->videoTracks.front();
    picture->from = 0;
    picture->to = 2000;
    picture->sourceDuration = file->length;
    timeline.link(timeline.range(composition, 0, 2000, 16), picture.get());

    // Placed for the 1280 x 720 reference frame, at its centre.
    Overlay::Item text;
    text.type = Overlay::Item::Text;
    text.text = "<p style=\"font-family:'DejaVu Sans'; font-size:96px; font-weight:bold; color:#ffffff\">TITLE</p>";
    text.textWidth = 600;
    text.transform = Types::Transform::fromQTransform(QTransform::fromTranslate(340, 260));
    preset.scriptId = "Empty";
    preset.items.push_back(text);
    title.overlay = &preset;
    title.sourcePosition = 0;
    title.sourceDuration = 1500;
    overlays.link(timeline.range(composition, 500, 2000, 48), &title);

    Export::PresetProvider provider;
    ASSERT_TRUE(choose(provider, "Test keep size"));
    QString const output = filePath("title.mp4");
    ASSERT_EQ(exportComposition(composition, output, provider), QStringList({"stopped"}));

    auto frame = [&](int index) {
        return decode(output,
            {"-vf", QString("select=eq(n\\,%1)").arg(index), "-vsync", "0", "-frames:v", "1", "-f", "rawvideo",
                "-pix_fmt", "gray"});
    };
    QByteArray const before = frame(5); // 0.2 s
    QByteArray const during = frame(25); // 1.0 s
    ASSERT_EQ(before.size(), 640 * 360);
    ASSERT_EQ(during.size(), 640 * 360);
    EXPECT_EQ(inkIn(before), 0);
    // Five bold letters 96 px high at the reference size, half that in this frame.
    EXPECT_GT(inkIn(during), 2000);
}
