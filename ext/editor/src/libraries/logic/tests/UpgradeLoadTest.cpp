#include "UpgradeTestSupport.h"

#include "Animation/Item.h"
#include "Animation/KeyValue.h"
#include "Animation/ValueTypeTrait.h"
#include "Effect/Transpose.h"
#include "Effect/VideoEffect.h"
#include "Envelope/TransformationInterpolator.h"
#include "Media/File.h"
#include "Overlay/Item.h"
#include "Overlay/Preset.h"
#include "Project/AdaptOldVersions.h"
#include "Serialize/Archive.h"
#include "Serialize/IDeserializer.h"
#include "Serialize/IParser.h"
#include "Serialize/LocalContentExtractor.h"
#include "Serialize/ObjectFactory.h"
#include "Serialize/ObjectStorage.h"
#include "Serialize/XmlArchive.h"
#include "Stabilization/Object.h"
#include "StaticPreview/ImageObject.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Transformation/Object.h"
#include "Transition/Object.h"
#include "Types/String.h"

#include <QFile>
#include <QMap>

#include <memory>
#include <set>
#include <stdexcept>

namespace {

// The effect and transition catalogues are not part of these tests: their classes are stood in for
// by records that read only the common parts, under the names the upgraded archive uses.
class StandInEffect : public Effect::VideoEffect
{
public:
    explicit StandInEffect(std::string name)
        : m_name(std::move(name))
    { }
    std::string GetNameInArchive() const override { return m_name; }
    void Serialize(Serialize::ISerializer& serializer) const override { Serialize::SerializeRecord(*this, serializer); }
    void Deserialize(Serialize::IDeserializer& deserializer) override
    {
        Serialize::DeserializeRecord(*this, deserializer);
    }
    void Logging(Serialize::ILogger& logger) const override { Serialize::LogRecord(*this, logger); }
    template <class Archive> void InteractionWithArchive(Archive& archive)
    {
        Serialize::base<Effect::VideoEffect>(archive, *this);
        Serialize::field(archive, "levelPercent", levelPercent);
        Serialize::field(archive, "preset", preset);
    }

    int levelPercent = -1;
    int preset = -1;

private:
    std::string m_name;
};

class StandInTransition : public Transition::Object
{
public:
    explicit StandInTransition(std::string name)
        : m_name(std::move(name))
    { }
    std::string GetNameInArchive() const override { return m_name; }
    void Serialize(Serialize::ISerializer& serializer) const override { Serialize::SerializeRecord(*this, serializer); }
    void Deserialize(Serialize::IDeserializer& deserializer) override
    {
        Serialize::DeserializeRecord(*this, deserializer);
    }
    void Logging(Serialize::ILogger& logger) const override { Serialize::LogRecord(*this, logger); }
    template <class Archive> void InteractionWithArchive(Archive& archive)
    {
        Serialize::base<Transition::Object>(archive, *this);
    }

private:
    std::string m_name;
};

template <class Record> class StandInCreator : public Serialize::BaseCreator
{
public:
    explicit StandInCreator(std::string name)
        : m_name(std::move(name))
    { }
    Serialize::ISerializable* CreateObject() const override { return new Record(m_name); }

private:
    std::string m_name;
};

// Registers the stand-ins whose names no linked library has registered.
void registerStandIns()
{
    static bool const done = [] {
        Serialize::ObjectFactory factory;
        auto add = [&](char const* name, Serialize::BaseCreator* creator) {
            try {
                delete factory.CreateObject(name);
                delete creator;
            } catch (std::domain_error const&) {
                factory.RegisterType(name, creator);
            }
        };
        for (char const* name : {"Effect::ChromaKey", "Effect::Cutaway", "Effect::PictureInPicture", "Effect::Crop",
                 "Effect::PopArt", "Effect::AudioEqualizer", "Effect::AudioNoiseSuppress", "Effect::MaskHighlight",
                 "Effect::MaskConceal", "Effect::AutoEnhance"})
            add(name, new StandInCreator<StandInEffect>(name));
        for (char const* name : {"Transition::Crossfade", "Transition::Wipe", "Transition::Ripple"})
            add(name, new StandInCreator<StandInTransition>(name));
        return true;
    }();
    (void)done;
}

std::string nameOf(Serialize::ISerializable const* record)
{
    return record ? record->GetNameInArchive() : std::string("(none)");
}

} // namespace

TEST(UpgradeLoad, TheOldestProjectRunsThroughTheWholeChainAndLoadsAsACurrentTimeline)
{
    registerStandIns();
    QFile file(QStringLiteral(KW_UPGRADE_TEST_DATA "/version2-project.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();

    UpgradeTest::ErrorLog const log;
    Project::adaptOldVersions(2, text);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();

    QMap<QString, QByteArray> const noContent;
    Serialize::LocalContentExtractor extractor(noContent);
    Serialize::ObjectStorage storage;
    std::unique_ptr<Serialize::IParser> const parser(Serialize::MakeParser(text, extractor, storage));
    Serialize::ISerializable* root = nullptr;
    {
        std::unique_ptr<Serialize::IDeserializer> const reader(Serialize::IDeserializer::MakeDeserializer(*parser));
        *reader& root;
    }
    std::unique_ptr<Timeline::Object> const timeline(dynamic_cast<Timeline::Object*>(root));
    ASSERT_NE(timeline, nullptr) << nameOf(root);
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
    EXPECT_EQ(dynamic_cast<StandInEffect const*>(rotated->effects.at(3))->preset, 1);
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
    EXPECT_EQ(nameOf(rotated->transition), "Transition::Crossfade");
    EXPECT_EQ(static_cast<int>(rotated->transition->strategy), 0);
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
    EXPECT_EQ(dynamic_cast<StandInEffect const*>(sound->effects.at(1))->levelPercent, 50);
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
    EXPECT_EQ(second->effects.at(1)->uniqueId, 63u);
    ASSERT_NE(second->transition, nullptr);
    owned.insert(second->transition);
    EXPECT_EQ(nameOf(second->transition), "Transition::Wipe");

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
    EXPECT_EQ(nameOf(title->transition), "Transition::Ripple");

    for (Serialize::ISerializable const* record : owned)
        delete record;
}
