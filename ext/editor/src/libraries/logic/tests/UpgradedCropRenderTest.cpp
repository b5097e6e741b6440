// An old project's crop, brought up to date by the upgrade chain, shows on the engine the part of the
// picture the old rectangle kept.

#include "UpgradeTestSupport.h"

#include "Animation/Item.h"
#include "Animation/KeyValue.h"
#include "Effect/Crop.h"
#include "Effect/Helper.h"
#include "FrameToImage/FrameToImage.h"
#include "Media/Source.h"
#include "Media/Video.h"
#include "MediaSource/SourceController.h"
#include "MediaSource/StreamBuilder.h"
#include "Project/AdaptOldVersions.h"
#include "Serialize/IDeserializer.h"
#include "Serialize/IParser.h"
#include "Serialize/LocalContentExtractor.h"
#include "Serialize/ObjectStorage.h"
#include "Serialize/XmlArchive.h"
#include "Timeline/Clip.h"
#include "Transformation/Object.h"
#include "Types/Image.h"
#include "effects/SettingsFactory.h"

#include <libSettings/SettingsEffects.h>
#include <mediahub/CoreManager.h>
#include <mediahub/MediaFile.h>
#include <testsupport/TestMedia.h>

#include <QColor>
#include <QImage>
#include <QMap>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

namespace Proc = Vorlix::Proc;
using Vorlix::RefPtr;
using VideoBuilder = Media::StreamBuilder<Media::Video, Proc::IStreamVideo, Proc::SettingsResizer>;

// Red, green, blue and yellow quarters (top left, top right, bottom left, bottom right), 64 x 48, lossless.
QString quarters()
{
    return Klipwerk::Test::TestMedia::generate("upgradedcrop-quarters-64x48.mkv",
        {"-f", "lavfi", "-i",
            "color=c=black:s=64x48:r=25:d=2,format=rgb24,geq=r='255*eq(lt(X\\,W/2)\\,lt(Y\\,H/2))':g='255*gte(X\\,W/"
            "2)':b='255*lt(X\\,W/2)*gte(Y\\,H/2)'",
            "-c:v", "ffv1", "-pix_fmt", "bgr0"});
}

QString rect(qint64 id, double left, double top, double right, double bottom)
{
    using UpgradeTest::real;
    return QStringLiteral(R"(<rect type="Types::Rect" objectId="%1">%2%3%4%5</rect>)")
        .arg(QString::number(id), real(QStringLiteral("left"), left), real(QStringLiteral("top"), top),
            real(QStringLiteral("right"), right), real(QStringLiteral("bottom"), bottom));
}

// A version-13 archive whose root is a crop effect holding the rectangle it keeps, in frame units.
QByteArray version13Crop(double left, double top, double right, double bottom)
{
    using namespace UpgradeTest;
    return archive(2,
        entry(1, 20, QStringLiteral("Effect::Crop"), 10, 0, {11}) + entry(2, 21, QStringLiteral("Types::Rect"), 11, 10),
        QStringLiteral(R"(<RootObject type="Effect::Crop" objectId="10">%1</RootObject>)")
            .arg(rect(11, left, top, right, bottom)),
        10)
        .toUtf8();
}

// A version-13 archive whose root is a clip with a zoom: in over its first quarter, out over its last,
// to a rectangle as high as it is wide (its top plays no part).
QByteArray version13Zoom(double left, double right, double bottom)
{
    using namespace UpgradeTest;
    QString const zoom = QStringLiteral(R"(<RootObject type="Effect::Zoom" objectId="20">%1%2%3</RootObject>)")
                             .arg(real(QStringLiteral("partIn"), 0.25), real(QStringLiteral("partOut"), 0.25),
                                 rect(23, left, 0, right, bottom));
    QString const clip = QStringLiteral(R"(<RootObject type="Timeline::Clip" objectId="2">)"
                                        R"(<effects type="Array" size="1"><Item type="Item" index="1">)"
                                        R"(<Data type="ObjectRef" value="20"/></Item></effects></RootObject>)");
    return archive(3,
        entry(1, 40, QStringLiteral("Timeline::Clip"), 2, 0) + entry(2, 44, QStringLiteral("Effect::Zoom"), 20, 0, {23})
            + entry(3, 45, QStringLiteral("Types::Rect"), 23, 20),
        clip + zoom, 2)
        .toUtf8();
}

// The crop to show: a clip's envelope (taken over), or a crop effect's transform as one key.
std::unique_ptr<Animation::TransformationEnvelope const> cropOf(Serialize::ISerializable* root)
{
    if (auto* clip = dynamic_cast<Timeline::Clip*>(root)) {
        for (Effect::Object const* effect : clip->effects)
            delete effect;
        clip->effects.clear();
        return std::unique_ptr<Animation::TransformationEnvelope const>(std::exchange(clip->cropEnvelope, nullptr));
    }
    auto const* crop = dynamic_cast<Effect::Crop const*>(root);
    if (!crop)
        return nullptr;
    // The engine answers no settings for the crop effect yet; its transform is shown as a clip's
    // crop, whose meaning the stored crop shares.
    Transformation::Object key;
    key.matrix = crop->transform;
    auto envelope = std::make_unique<Animation::TransformationEnvelope>();
    envelope->addKeyValue({0.0, key});
    return envelope;
}

TEST(UpgradedCrop, AnOldCropOrZoomRectangleShowsTheKeptPartFillingTheFrame)
{
    QColor const red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), yellow(255, 255, 0);
    struct Case
    {
        char const* what;
        QByteArray archive;
        QColor topLeft, topRight, bottomLeft, bottomRight;
    } const cases[] = {
        {"a crop of the left half", version13Crop(0, 0, 0.5, 1), red, red, blue, blue},
        {"a crop of the bottom right quarter", version13Crop(0.5, 0.5, 1, 1), yellow, yellow, yellow, yellow},
        // Halfway through the clip the zoom holds.
        {"a zoom into the top left quarter", version13Zoom(0, 0.5, 0.5), red, red, red, red},
    };
    Effect::Helper const catalogue;
    Effect::SettingsFactory const settingsFactory;
    Media::SourceController const controller;
    Media::Video output;
    output.width = 64;
    output.height = 48;
    output.frameRateN = 25;
    output.frameRateD = 1;
    Proc::SettingsResizer const resizer {64, 48, 1, 1, Proc::SettingsResizer::Stretch, 4, 0};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<UpgradeTest::Upgraded> const upgraded = UpgradeTest::loadUpgraded(c.archive, 13);
        std::unique_ptr<Animation::TransformationEnvelope const> const envelope = cropOf(upgraded->root.get());
        ASSERT_NE(envelope, nullptr);
        Media::Source<Media::Video> source;
        source.from = 0;
        source.to = 2000;
        source.sourceDuration = 2000;
        source.cropEnvelope = envelope.get();
        RefPtr<Proc::IStreamReader> const reader = Proc::OpenMediaFile(quarters().toStdString());
        ASSERT_TRUE(reader);
        RefPtr<Proc::IStreamVideo> const decoded
            = Vorlix::Core::CoreManager::Instance().GetCodecFactory()->CreateDecoderVideo(reader->GetStream(0));
        VideoBuilder const builder(&source, decoded, resizer, 2000000, &output);
        ASSERT_TRUE(builder.result);
        builder.result->RequestSeek(1000000, nullptr);
        builder.result->DoSeek();
        RefPtr<Proc::IDataVideo> const frame = builder.result->Read();
        ASSERT_TRUE(frame);
        std::unique_ptr<Types::Image> const image(frameToImage(frame, Qt::black));
        ASSERT_TRUE(image);
        QImage const picture = image->toImage();
        ASSERT_EQ(picture.size(), QSize(64, 48));
        std::pair<QPoint, QColor> const probes[]
            = {{{4, 4}, c.topLeft}, {{59, 4}, c.topRight}, {{4, 43}, c.bottomLeft}, {{59, 43}, c.bottomRight}};
        for (auto const& [at, colour] : probes) {
            QColor const shown = picture.pixelColor(at);
            SCOPED_TRACE(testing::Message() << "at " << at.x() << ", " << at.y() << ": " << shown.name().toStdString());
            EXPECT_NEAR(shown.red(), colour.red(), 16);
            EXPECT_NEAR(shown.green(), colour.green(), 16);
            EXPECT_NEAR(shown.blue(), colour.blue(), 16);
        }
    }
}

} // namespace
