#include "BundleTestSupport.h"
#include "UpgradeTestSupport.h"

#include "Animation/Item.h"
#include "Animation/ItemTypes.h"
#include "Animation/KeyValue.h"
#include "Animation/ValueTypeTrait.h"
#include "BeatDetection/Object.h"
#include "Bundle/DeserializeHolder.h"
#include "Bundle/ProjectBundle.h"
#include "Effect/AudioEqualizer.h"
#include "Effect/AudioNoiseSuppress.h"
#include "Effect/AutoEnhance.h"
#include "Effect/ChromaKey.h"
#include "Effect/Crop.h"
#include "Effect/Cutaway.h"
#include "Effect/MaskConceal.h"
#include "Effect/MaskHighlight.h"
#include "Effect/PictureInPicture.h"
#include "Effect/Transpose.h"
#include "Envelope/TransformationInterpolator.h"
#include "Media/File.h"
#include "Overlay/Item.h"
#include "Overlay/Preset.h"
#include "Project/AdaptOldVersions.h"
#include "Serialize/IDeserializer.h"
#include "Serialize/IParser.h"
#include "Serialize/LocalContentExtractor.h"
#include "Serialize/ObjectStorage.h"
#include "Serialize/XmlArchive.h"
#include "Stabilization/Object.h"
#include "StaticPreview/ImageObject.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Transformation/Object.h"
#include "Transition/Object.h"
#include "Types/String.h"
#include "effects/VideoRecords.h"
#include "transitions/Records.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTransform>

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>

namespace {

std::string nameOf(Serialize::ISerializable const* record)
{
    return record ? record->GetNameInArchive() : std::string("(none)");
}

} // namespace

TEST(UpgradeLoad, TheOldestProjectRunsThroughTheWholeChainAndLoadsAsACurrentTimeline)
{
    QFile file(QStringLiteral(KW_UPGRADE_TEST_DATA "/version2-project.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::unique_ptr<UpgradeTest::Upgraded> const upgraded = UpgradeTest::loadUpgraded(file.readAll(), 2);
    auto const* timeline = dynamic_cast<Timeline::Object const*>(upgraded->root.get());
    ASSERT_NE(timeline, nullptr) << nameOf(upgraded->root.get());
    EXPECT_EQ(timeline->width, 1280);
    EXPECT_EQ(timeline->sampleRate, 48000);
    ASSERT_EQ(timeline->clips.size(), 4u);

    // Objects the graph holds by pointer, deleted at the end.
    std::set<Serialize::ISerializable const*> owned;
    std::map<std::string, Timeline::Clip const*> byName;
    for (auto const& placement : timeline->clips) {
        owned.insert(placement.first);
        ASSERT_NE(placement.first->name, nullptr);
        byName[placement.first->name->toStdString()] = placement.first;
    }
    Timeline::Clip const* rotated = byName.at("rotated video");
    Timeline::Clip const* sound = byName.at("its sound");
    Timeline::Clip const* second = byName.at("second video");
    Timeline::Clip const* title = byName.at("title");

    // Track ordinals became track types; the main track's clips now meet in the old overlap's middle.
    Timeline::ClipTiming const& first = timeline->clips.at(rotated);
    EXPECT_EQ(static_cast<int>(first.track), 16);
    EXPECT_EQ(first.duration, 9000);
    EXPECT_EQ(first.transitionHalf, 1000);
    EXPECT_EQ(static_cast<int>(timeline->clips.at(sound).track), 48);
    Timeline::ClipTiming const& next = timeline->clips.at(second);
    EXPECT_EQ(static_cast<int>(next.track), 16);
    EXPECT_EQ(next.timestamp, 9000);
    EXPECT_EQ(next.sourcePosition, 1000);
    EXPECT_EQ(static_cast<int>(timeline->clips.at(title).track), 80);
    EXPECT_EQ(timeline->clips.at(title).timestamp, 7000);
    ASSERT_EQ(timeline->links.count(title), 1u);
    EXPECT_EQ(timeline->links.at(title).master, second);
    EXPECT_EQ(timeline->links.at(title).offset, -1000);
    EXPECT_EQ(timeline->links.at(sound).offset, 0);

    // The rotated clip: its angle became a transpose effect, its chroma key brought a cutaway, its zoom
    // became the crop envelope, its stabilization paths an object of their own.
    std::vector<std::string> effects;
    for (Effect::Object const* effect : rotated->effects) {
        effects.push_back(nameOf(effect));
        owned.insert(effect);
    }
    EXPECT_EQ(effects,
        (std::vector<std::string> {"Effect::ChromaKey", "Effect::PictureInPicture", "Effect::Crop", "Effect::PopArt",
            "Effect::Transpose", "Effect::Cutaway"}));
    auto const* transpose = dynamic_cast<Effect::Transpose const*>(rotated->effects.at(4));
    ASSERT_NE(transpose, nullptr);
    EXPECT_EQ(transpose->angle, 90);
    EXPECT_EQ(transpose->tag, "effect_transpose");
    EXPECT_EQ(rotated->effects.at(0)->uniqueId, 15u);
    EXPECT_EQ(rotated->effects.at(5)->tag, "effet_cutaway");
    auto const* popArt = dynamic_cast<Effect::PopArt const*>(rotated->effects.at(3));
    ASSERT_NE(popArt, nullptr);
    // The preset came from the old tag; the stored type id wins over the class's own.
    EXPECT_EQ(popArt->preset, Effect::PopArt::Tiles9);
    EXPECT_EQ(popArt->tag, "PopArt9Tiles");
    EXPECT_EQ(popArt->id, 30u);
    // The old key colour is read into the key; what the old key did not have keeps its default.
    auto const* key = dynamic_cast<Effect::ChromaKey const*>(rotated->effects.at(0));
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->color, 0x0000ff00u);
    EXPECT_EQ(key->hueTolerance, 80);
    EXPECT_EQ(key->transparency, 10);
    auto const* pip = dynamic_cast<Effect::PictureInPicture const*>(rotated->effects.at(1));
    ASSERT_NE(pip, nullptr);
    EXPECT_DOUBLE_EQ(pip->transform.m11, 0.5);
    EXPECT_DOUBLE_EQ(pip->transform.m22, 0.5);
    // The centred crop rectangle of half the frame became a transform that doubles it.
    auto const* crop = dynamic_cast<Effect::Crop const*>(rotated->effects.at(2));
    ASSERT_NE(crop, nullptr);
    EXPECT_EQ(crop->transform.toQTransform(), QTransform::fromScale(2, 2));
    EXPECT_NE(dynamic_cast<Effect::Cutaway const*>(rotated->effects.at(5)), nullptr);
    ASSERT_NE(rotated->cropEnvelope, nullptr);
    owned.insert(rotated->cropEnvelope);
    ASSERT_EQ(rotated->cropEnvelope->keyValues.size(), 4u);
    EXPECT_DOUBLE_EQ(rotated->cropEnvelope->keyValues[1].step, 0.25);
    EXPECT_DOUBLE_EQ(rotated->cropEnvelope->keyValues[1].value.matrix.m11, 2.0);
    EXPECT_EQ(rotated->cropEnvelope->keyValues[1].value.opacity, 100);
    ASSERT_NE(rotated->stabilization, nullptr);
    owned.insert(rotated->stabilization);
    ASSERT_NE(rotated->stabilization->pathOriginal, nullptr);
    EXPECT_EQ(*rotated->stabilization->pathOriginal, QStringLiteral("/media/a.mp4"));
    ASSERT_NE(rotated->stabilization->pathStabilized, nullptr);
    EXPECT_EQ(rotated->stabilization->sourceDurationOriginal, 10000);
    EXPECT_EQ(rotated->stabilization->originalVideoStreamIndex, -1);
    EXPECT_EQ(rotated->preview, nullptr);
    ASSERT_NE(rotated->transition, nullptr);
    owned.insert(rotated->transition);
    auto const* crossfade = dynamic_cast<Transition::Crossfade const*>(rotated->transition);
    ASSERT_NE(crossfade, nullptr) << nameOf(rotated->transition);
    // The stored type id wins over the class's own.
    EXPECT_EQ(crossfade->id, 30u);
    EXPECT_EQ(crossfade->tag, "Crossfade");
    EXPECT_EQ(static_cast<int>(crossfade->strategy), 0);
    EXPECT_EQ(rotated->file->path ? rotated->file->path->toStdString() : std::string(), "/media/a.mp4");
    owned.insert(rotated->file);

    // The sound clip kept no rotation, got a static preview, and its noise effects are suppression now.
    effects.clear();
    for (Effect::Object const* effect : sound->effects) {
        effects.push_back(nameOf(effect));
        owned.insert(effect);
    }
    EXPECT_EQ(effects,
        (std::vector<std::string> {
            "Effect::AudioEqualizer", "Effect::AudioNoiseSuppress", "Effect::AudioNoiseSuppress"}));
    // The equalizer kept its stored preset and has no bands; the suppressions took the default level.
    auto const* equalizer = dynamic_cast<Effect::AudioEqualizer const*>(sound->effects.at(0));
    ASSERT_NE(equalizer, nullptr);
    EXPECT_EQ(equalizer->preset, Effect::AudioEqualizer::BassBoost);
    EXPECT_TRUE(equalizer->multiband.empty());
    EXPECT_EQ(equalizer->id, 62u);
    EXPECT_EQ(equalizer->type(), Effect::Audio);
    for (int k : {1, 2}) {
        auto const* suppress = dynamic_cast<Effect::AudioNoiseSuppress const*>(sound->effects.at(k));
        ASSERT_NE(suppress, nullptr) << k;
        EXPECT_EQ(suppress->levelPercent, 50);
        EXPECT_EQ(suppress->uniqueId, 32773u);
    }
    ASSERT_NE(sound->preview, nullptr);
    owned.insert(sound->preview);
    EXPECT_EQ(nameOf(sound->preview), "StaticPreview::ImageObject");

    // Masks became highlight and conceal effects; the old effect name gained its namespace.
    effects.clear();
    for (Effect::Object const* effect : second->effects) {
        effects.push_back(nameOf(effect));
        owned.insert(effect);
    }
    EXPECT_EQ(
        effects, (std::vector<std::string> {"Effect::MaskHighlight", "Effect::MaskConceal", "Effect::AutoEnhance"}));
    EXPECT_EQ(second->effects.at(0)->tag, "effect_mask_highlight");
    auto const* enhance = dynamic_cast<Effect::AutoEnhance const*>(second->effects.at(2));
    ASSERT_NE(enhance, nullptr);
    EXPECT_EQ(enhance->uniqueId, 32770u);
    EXPECT_FALSE(
        enhance->magicEnhance || enhance->autoContrast || enhance->autoSaturation || enhance->autoWhiteBalance);
    EXPECT_EQ(second->effects.at(1)->uniqueId, 63u);
    auto const* highlight = dynamic_cast<Effect::MaskHighlight const*>(second->effects.at(0));
    ASSERT_NE(highlight, nullptr);
    EXPECT_DOUBLE_EQ(highlight->opacity, 0.7);
    EXPECT_DOUBLE_EQ(highlight->smoothness, 0.0);
    EXPECT_EQ(highlight->method, 2);
    ASSERT_EQ(highlight->frames.size(), 1u);
    EXPECT_EQ(highlight->frames[0].shape, Effect::FrameHighlight::Ellipse);
    EXPECT_TRUE(highlight->frames[0].outline);
    EXPECT_NEAR(highlight->frames[0].transform.m11, 0.4, 1e-12);
    EXPECT_NEAR(highlight->frames[0].transform.m31, -0.2, 1e-12);
    EXPECT_NEAR(highlight->frames[0].transform.m32, -0.1, 1e-12);
    auto const* conceal = dynamic_cast<Effect::MaskConceal const*>(second->effects.at(1));
    ASSERT_NE(conceal, nullptr);
    EXPECT_DOUBLE_EQ(conceal->pixelSize, 0.1);
    ASSERT_EQ(conceal->frames.size(), 1u);
    EXPECT_EQ(conceal->frames[0].method, Effect::FrameConceal::Pixelate);
    EXPECT_EQ(conceal->frames[0].shape, Effect::FrameConceal::Ellipse);
    EXPECT_DOUBLE_EQ(conceal->frames[0].opacity, 0.7);
    EXPECT_DOUBLE_EQ(conceal->frames[0].smoothness, 0.05);
    EXPECT_FALSE(conceal->frames[0].outline);
    EXPECT_DOUBLE_EQ(conceal->frames[0].transform.m22, 0.5);
    ASSERT_NE(second->transition, nullptr);
    owned.insert(second->transition);
    auto const* wipe = dynamic_cast<Transition::Wipe const*>(second->transition);
    ASSERT_NE(wipe, nullptr) << nameOf(second->transition);
    EXPECT_EQ(wipe->id, 31u);
    EXPECT_EQ(wipe->tag, "WipeLeft");
    EXPECT_EQ(wipe->direction, 3);
    EXPECT_EQ(wipe->smoothWidth, 0);

    // The sun-label title: items traded places, gained types and features, pens their flag.
    ASSERT_NE(title->overlay, nullptr);
    owned.insert(title->overlay);
    Overlay::Preset const& preset = *title->overlay;
    EXPECT_EQ(static_cast<int>(preset.type), 2);
    ASSERT_EQ(preset.items.size(), 2u);
    EXPECT_EQ(static_cast<int>(preset.items[0].type), 2);
    EXPECT_EQ(preset.items[0].features, 0);
    EXPECT_EQ(preset.items[0].outline.color, 0u);
    EXPECT_FALSE(preset.items[0].outline.enabled);
    EXPECT_EQ(static_cast<int>(preset.items[1].type), 2);
    EXPECT_EQ(preset.items[1].features, 1);
    EXPECT_TRUE(preset.items[1].outline.enabled);
    EXPECT_NE(preset.items[1].text.find("gradient_solid_white_retain"), std::string::npos);
    ASSERT_NE(title->transition, nullptr);
    owned.insert(title->transition);
    auto const* warp = dynamic_cast<Transition::Ripple const*>(title->transition);
    ASSERT_NE(warp, nullptr) << nameOf(title->transition);
    EXPECT_EQ(warp->id, 32u);
    EXPECT_EQ(warp->tag, "Warp1WaveFromCenter");
    // The preset's amplitude and period came with the chain; what it does not bring keeps its default.
    EXPECT_EQ(warp->amplitude, 64u);
    EXPECT_EQ(warp->period, 16u);
    EXPECT_EQ(warp->ampMode, 0u);
    EXPECT_EQ(warp->waveCount, 0u);
    EXPECT_EQ(warp->center, 0);
    EXPECT_EQ(warp->mode, 0);

    for (Serialize::ISerializable const* record : owned)
        delete record;
}

namespace {

QByteArray currentArchive()
{
    QFile file(QStringLiteral(KW_UPGRADE_TEST_DATA "/version2-project.xml"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    Project::adaptOldVersions(2, text);
    return text;
}

QString const kPreviewEntry = QStringLiteral("images/{6b1f0c2e-5d0a-4c55-9e51-7d9a1f3c2b10}.png");

QByteArray previewPng()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// What a read produced, written out again, and the log lines of error severity the read left. The writer visits
// records in address order, which differs from read to read: the written lines are compared as a sorted list, with
// ids left out.
struct Reading
{
    std::vector<std::string> archive;
    std::vector<std::string> errors;
};

std::vector<std::string> normalized(QByteArray const& bytes)
{
    QString text = QString::fromUtf8(bytes);
    text.replace(QRegularExpression(QStringLiteral("(objectId=\"|type=\"ObjectRef\" value=\")[1-9][0-9]*\"")),
        QStringLiteral("\\1#\""));
    // Pictures are named afresh by every writing.
    text.replace(QRegularExpression(QStringLiteral("ref=\"\\{[-0-9a-f]+\\}")), QStringLiteral("ref=\"{}"));
    std::vector<std::string> lines;
    for (QString const& line : text.split(QLatin1Char('\n')))
        lines.push_back(line.trimmed().toStdString());
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Reads a graph and writes it out again; then frees what the reader made that the storage does not hold.
template <class Open> Reading read(Open const& open)
{
    Reading reading;
    UpgradeTest::ErrorLog const log;
    Serialize::ObjectStorage storage;
    Serialize::ISerializable* root = nullptr;
    {
        std::unique_ptr<State::DeserializeHolder> const holder = open(storage);
        static_cast<Serialize::IDeserializer&>(*holder) & root;
    }
    reading.errors = log.lines();
    std::unique_ptr<Timeline::Object> const timeline(dynamic_cast<Timeline::Object*>(root));
    if (!timeline) {
        delete root;
        return reading;
    }
    QByteArray bytes;
    QMap<QString, QByteArray> blobs;
    State::WriteBundle(bytes, blobs, timeline.get());
    reading.archive = normalized(bytes);
    for (QByteArray const& blob : blobs)
        reading.archive.push_back(
            "content " + QCryptographicHash::hash(blob, QCryptographicHash::Md5).toHex().toStdString());
    std::sort(reading.archive.begin(), reading.archive.end());

    std::set<Serialize::ISerializable const*> owned;
    for (auto const& placement : timeline->clips) {
        Timeline::Clip const* clip = placement.first;
        owned.insert(std::initializer_list<Serialize::ISerializable const*> {clip, clip->preview, clip->overlay,
            clip->file, clip->volumeEnvelope, clip->cropEnvelope, clip->moveEnvelope, clip->transition, clip->rhythm,
            clip->stabilization});
        owned.insert(clip->effects.begin(), clip->effects.end());
    }
    owned.erase(nullptr);
    for (Serialize::ISerializable const* record : owned)
        delete record;
    return reading;
}

Reading readBundle(QTemporaryDir const& dir, QByteArray const& archive)
{
    QString const path = dir.filePath(QStringLiteral("current.kwp"));
    QFile::remove(path);
    QByteArray const versions("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<versions>\n    <project "
                              "file=\"project.xml\" version=\"22\"/>\n</versions>\n");
    EXPECT_TRUE(BundleTest::writeZip(path,
        {{QStringLiteral("versions.xml"), versions}, {kPreviewEntry, previewPng()},
            {QStringLiteral("project.xml"), archive}}));
    return read([&path](Serialize::ObjectStorage& storage) {
        return std::make_unique<State::DeserializeHolder>(path, storage);
    });
}

// The way every load went before: the chain's text (re-indented or rewritten), then the reader.
Reading readThroughTheChain(QByteArray archive)
{
    UpgradeTest::ErrorLog const log;
    Project::adaptOldVersions(22, archive);
    QMap<QString, QByteArray> const blobs {{kPreviewEntry, previewPng()}};
    Reading reading = read([&archive, &blobs](Serialize::ObjectStorage& storage) {
        return std::make_unique<State::DeserializeHolder>(archive, blobs, storage);
    });
    reading.errors = log.lines();
    return reading;
}

// The lines only one of two readings wrote, for a failure message.
std::string difference(Reading const& a, Reading const& b)
{
    std::vector<std::string> onlyA, onlyB;
    std::set_difference(
        a.archive.begin(), a.archive.end(), b.archive.begin(), b.archive.end(), std::back_inserter(onlyA));
    std::set_difference(
        b.archive.begin(), b.archive.end(), a.archive.begin(), a.archive.end(), std::back_inserter(onlyB));
    std::string text;
    for (std::string const& line : onlyA)
        text += "- " + line + "\n";
    for (std::string const& line : onlyB)
        text += "+ " + line + "\n";
    return text;
}

} // namespace

TEST(UpgradeLoad, ACurrentProjectReadsTheRecordsOfTheChainsText)
{
    QTemporaryDir const dir;
    QByteArray const archive = currentArchive();
    // Laid out differently from what the chain writes: nothing but the layout may differ.
    QByteArray compact = archive;
    compact.replace("\n", " ").replace("    ", "");
    for (QByteArray const& text : {archive, compact}) {
        Reading const direct = readBundle(dir, text);
        Reading const chained = readThroughTheChain(text);
        EXPECT_TRUE(direct.errors.empty()) << direct.errors.front();
        ASSERT_FALSE(direct.archive.empty());
        EXPECT_TRUE(std::any_of(direct.archive.begin(), direct.archive.end(),
            [](std::string const& line) { return line.find("\"Effect::Transpose\"") != std::string::npos; }));
        EXPECT_TRUE(direct.archive == chained.archive) << difference(direct, chained);
    }
}

TEST(UpgradeLoad, ACurrentArchiveTheReaderCannotTakeAsItIsGoesTheChainsWay)
{
    QTemporaryDir const dir;
    QByteArray const archive = currentArchive();
    // The chain writes attributes in no fixed order.
    int const cut
        = QString::fromUtf8(archive).indexOf(QRegularExpression(QStringLiteral("<RootObject [^>]*\"Timeline::Clip\"")));
    ASSERT_GT(cut, 0);
    QByteArray withEntity = archive;
    withEntity.replace("value=\"title\"", "value=\"&clip;\"");
    withEntity.insert(withEntity.indexOf("<Archive"), "<!DOCTYPE Archive [<!ENTITY clip \"title\">]>\n");
    struct Case
    {
        char const* what;
        QByteArray text;
        bool logs;
    } const cases[] = {
        {"cut short", archive.left(cut + 40), true},
        {"text after the archive", archive + "<Archive/>", true},
        {"a document type with an entity", withEntity, false},
    };
    for (Case const& c : cases) {
        Reading const direct = readBundle(dir, c.text);
        Reading const chained = readThroughTheChain(c.text);
        EXPECT_TRUE(direct.archive == chained.archive) << c.what << "\n" << difference(direct, chained);
        EXPECT_EQ(direct.errors, chained.errors) << c.what;
        EXPECT_EQ(direct.errors.size(), c.logs ? 2u : 0u) << c.what;
    }
}
