#include "CompositionRig.h"
#include "MediaTestSupport.h"

#include "Composition/Controller.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Connection/View.h"
#include "Effect/Helper.h"
#include "Effect/Object.h"
#include "Import/Object.h"
#include "Media/Audio.h"
#include "Media/FileTarget.h"
#include "Media/Source.h"
#include "Media/Video.h"
#include "MediaSource/SourceController.h"
#include "Preview/Controller.h"
#include "Preview/FileEngine.h"
#include "Preview/ItemEngine.h"
#include "Preview/View.h"
#include "Transition/Object.h"
#include "effects/SettingsFactory.h"
#include "transitions/SettingsFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace {

using Klipwerk::Test::TestMedia;

// Asks for previews as a collection browser does, with sample files of its own.
template <class T> class PreviewClient : public Preview::View<T>
{
public:
    using Record = Preview::Object<T>;

    PreviewClient()
        : PubSub::Agent("PreviewClient")
    { }
    ~PreviewClient() override
    {
        for (auto& record : m_records) {
            if (this->knows(record.get()))
                this->doRemove(record.get());
        }
    }

    Media::File* sample(QString const& path)
    {
        m_paths.push_back(std::make_unique<Types::String>(path));
        // The media controller frees the record when the preview lets go of it.
        auto* file = new Media::File;
        file->path = m_paths.back().get();
        return file;
    }

    Record* ask(std::vector<Media::File*> const& files, long long duration, Record const& start = {})
    {
        m_records.push_back(std::make_unique<Record>(start));
        Record* record = m_records.back().get();
        for (Media::File* file : files)
            record->files.push_back(file);
        record->duration = duration;
        this->doAdd(record, false);
        return record;
    }

    void show(Record const* record, T const* target)
    {
        auto chain = this->change(record);
        chain->target = target;
    }

    int changes = 0;
    int removals = 0;

protected:
    void previewChanged(Record const*, Record const*) override { ++changes; }
    void previewRemoved(Record const*) override { ++removals; }

private:
    std::vector<std::unique_ptr<Types::String>> m_paths;
    std::vector<std::unique_ptr<Record>> m_records;
};

// Reads the links of the preview ranges.
class LinkReader : public Connection::View<Composition::Range, Media::Source<Media::Video>>,
                   public Connection::View<Composition::Range, Media::Source<Media::Audio>>,
                   public Connection::View<Composition::Range, Transition::Object>
{
public:
    using Videos = Connection::View<Composition::Range, Media::Source<Media::Video>>;
    using Audios = Connection::View<Composition::Range, Media::Source<Media::Audio>>;
    using Transitions = Connection::View<Composition::Range, Transition::Object>;

    LinkReader()
        : PubSub::Agent("LinkReader")
    { }

    // Links are seen only from ranges followed as link sources.
    void follow(Composition::Range const* range)
    {
        Videos::addSource(range);
        Audios::addSource(range);
        Transitions::addSource(range);
    }

    Media::Source<Media::Video> const* video(Composition::Range const* range)
    {
        follow(range);
        auto const& targets = Videos::connection(range);
        return targets.size() == 1 ? *targets.begin() : nullptr;
    }
    Media::Source<Media::Audio> const* audio(Composition::Range const* range)
    {
        follow(range);
        auto const& targets = Audios::connection(range);
        return targets.size() == 1 ? *targets.begin() : nullptr;
    }
    bool linked(Composition::Range const* range, Transition::Object const* transition)
    {
        follow(range);
        return Transitions::connection(range).count(transition) != 0;
    }
};

// The ranges of a composition but its main one.
std::vector<Composition::Range const*> itemRanges(Composition::Object const* composition)
{
    std::vector<Composition::Range const*> ranges;
    for (Composition::Range const* range : composition->ranges) {
        if (range != composition->range)
            ranges.push_back(range);
    }
    return ranges;
}

class PreviewControllerTest : public ::testing::Test, protected CompositionTest::Controllers
{
protected:
    static QString still(int width)
    {
        Klipwerk::Test::StillSpec spec;
        spec.size = QSize(width, width * 3 / 4);
        return TestMedia::still(spec);
    }

    LinkReader links;
};

TEST_F(PreviewControllerTest, TransitionOfTwoStillsHasTheClipAndTransitionRanges)
{
    Preview::Controller<Transition::Object> controller;
    PreviewClient<Transition::Object> client;
    Media::File* first = client.sample(still(160));
    Media::File* second = client.sample(still(200));
    auto* record = client.ask({first, second}, 2000);
    ASSERT_EQ(controller.engineCount(), 1u);
    ASSERT_NE(record->composition, nullptr);

    // Asked before the samples opened: published without a composition, nothing applied.
    Transition::Object transition;
    client.show(record, &transition);
    EXPECT_EQ(record->composition, nullptr);
    EXPECT_EQ(record->target, &transition);

    ASSERT_TRUE(MediaTest::waitUntil([&] { return first->isOpened && second->isOpened; }));
    Composition::Object const* composition = controller.engineOf(record)->composition();
    ASSERT_NE(composition, nullptr);
    EXPECT_EQ(composition->video->width, 800);
    EXPECT_EQ(composition->video->height, 450);
    EXPECT_EQ(composition->range->from, 0);
    EXPECT_EQ(composition->range->to, 2000);

    using Shape = std::tuple<long long, long long, int, bool>; // from, to, z, transition link
    std::multiset<Shape> const expected {{0, 1960, 0, false}, {40, 2000, 1, false}, {40, 1960, 0, true}};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        client.show(record, &transition);
        ASSERT_EQ(record->composition, composition);
        std::multiset<Shape> shapes;
        for (Composition::Range const* range : itemRanges(composition))
            shapes.insert({range->from, range->to, range->zValue, links.linked(range, &transition)});
        EXPECT_EQ(shapes, expected);
    }

    // The clips' sources take the first 1960 ms of each still.
    for (Composition::Range const* range : itemRanges(composition)) {
        if (Media::Source<Media::Video> const* source = links.video(range)) {
            EXPECT_EQ(source->from, 0);
            EXPECT_EQ(source->to, 1960);
            EXPECT_EQ(source->sourceDuration, 1960);
        }
    }

    client.show(record, nullptr);
    EXPECT_EQ(record->composition, nullptr);

    client.doRemove(record);
    EXPECT_EQ(client.removals, 1);
    EXPECT_EQ(controller.engineCount(), 0u);
}

TEST_F(PreviewControllerTest, SamplesOpenWhenPlayedAndTheTargetAskedMeanwhilePlaysOnceTheyOpened)
{
    Preview::Controller<Transition::Object> controller;
    PreviewClient<Transition::Object> client;
    Media::File* first = client.sample(still(160));
    Media::File* second = client.sample(still(200));
    Preview::Object<Transition::Object> wanted;
    wanted.samplesWhenPlayed = true;
    auto* record = client.ask({first, second}, 2000, wanted);
    ASSERT_EQ(controller.engineCount(), 1u);
    EXPECT_FALSE(first->isOpening || first->isOpened);
    EXPECT_FALSE(second->isOpening || second->isOpened);

    Transition::Object transition;
    client.show(record, &transition);
    EXPECT_TRUE(first->isOpening || first->isOpened);
    EXPECT_TRUE(second->isOpening || second->isOpened);
    int const changes = client.changes;
    ASSERT_TRUE(MediaTest::waitUntil([&] { return record->composition != nullptr; }));
    EXPECT_EQ(client.changes, changes + 1);
    EXPECT_EQ(record->composition, controller.engineOf(record)->composition());
    EXPECT_EQ(record->target, &transition);
    int linked = 0;
    for (Composition::Range const* range : itemRanges(record->composition))
        linked += links.linked(range, &transition) ? 1 : 0;
    EXPECT_EQ(linked, 1);
}

TEST_F(PreviewControllerTest, EffectGoesOnTheFirstSampleAlone)
{
    Preview::Controller<Effect::Object> controller;
    PreviewClient<Effect::Object> client;
    Media::File* image = client.sample(still(240));
    auto* record = client.ask({image}, 4000);
    ASSERT_TRUE(MediaTest::waitUntil([&] { return image->isOpened; }));
    Composition::Object const* composition = controller.engineOf(record)->composition();
    std::vector<Composition::Range const*> ranges = itemRanges(composition);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0]->from, 0);
    EXPECT_EQ(ranges[0]->to, 4000);
    Media::Source<Media::Video> const* source = links.video(ranges[0]);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->to, 4000);
    EXPECT_EQ(source->sourceDuration, 4000);

    Effect::Object blur, sepia;
    for (Effect::Object const* effect : {&blur, &sepia, &sepia}) {
        client.show(record, effect);
        EXPECT_EQ(record->composition, composition);
        ASSERT_EQ(source->effects.size(), 1u);
        EXPECT_EQ(source->effects.front(), effect);
        EXPECT_EQ(links.video(ranges[0]), source);
    }
}

class ImportedSound : public PreviewControllerTest, public ::testing::WithParamInterface<bool>
{ };

// With the sample opened at once, or with the sound, which then waits for it.
TEST_P(ImportedSound, ShowsTheSampleImage)
{
    bool const whenPlayed = GetParam();
    Preview::Controller<Import::Object> controller;
    PreviewClient<Import::Object> client;
    Media::File* image = client.sample(still(320));
    Preview::Object<Import::Object> start;
    start.samplesWhenPlayed = whenPlayed;
    auto* record = client.ask({image}, 4000, start);
    EXPECT_EQ(record->composition, nullptr);
    if (whenPlayed)
        EXPECT_FALSE(image->isOpening || image->isOpened);
    else
        ASSERT_TRUE(MediaTest::waitUntil([&] { return image->isOpened; }));

    Klipwerk::Test::AudioSpec spec;
    spec.durationSec = 1.5;
    Import::Object sound;
    sound.kind = Import::Object::Sound;
    sound.location = TestMedia::audio(spec).toUtf8().toStdString();
    client.show(record, &sound);
    auto* engine = controller.engineOf(record);
    ASSERT_NE(engine, nullptr);
    Composition::Object const* composition = engine->composition();
    EXPECT_EQ(record->composition, composition);
    Media::File const* item = engine->currentItemFile();
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(MediaTest::waitUntil([&] { return itemRanges(composition).size() == 2; }));
    ASSERT_TRUE(item->isOpened);

    long long const length = item->composition->range->to - item->composition->range->from;
    EXPECT_GT(length, 1000);
    EXPECT_EQ(composition->range->from, 0);
    EXPECT_EQ(composition->range->to, length);
    int videos = 0, audios = 0;
    for (Composition::Range const* range : itemRanges(composition)) {
        EXPECT_EQ(range->from, 0);
        EXPECT_EQ(range->to, length);
        if (auto const* video = links.video(range)) {
            ++videos;
            EXPECT_EQ(video->source, image->composition->video);
        }
        if (auto const* audio = links.audio(range)) {
            ++audios;
            EXPECT_EQ(audio->source, item->composition->audio);
        }
    }
    EXPECT_EQ(videos, 1);
    EXPECT_EQ(audios, 1);

    // The same item again rebuilds nothing; none takes the item out.
    int const changes = client.changes;
    client.show(record, &sound);
    EXPECT_EQ(client.changes, changes + 1);
    EXPECT_EQ(engine->currentItemFile(), item);
    EXPECT_EQ(itemRanges(composition).size(), 2u);
    client.show(record, nullptr);
    EXPECT_EQ(record->composition, nullptr);
    EXPECT_EQ(engine->currentItemFile(), nullptr);
    EXPECT_TRUE(itemRanges(composition).empty());
}

INSTANTIATE_TEST_SUITE_P(PreviewControllerTest, ImportedSound, ::testing::Values(false, true),
    [](auto const& info) { return info.param ? "SampleOpenedWithTheSound" : "SampleOpenedFirst"; });

TEST_F(PreviewControllerTest, FileTargetShowsOnlyTheTracksItNames)
{
    Preview::Controller<Media::FileTarget> controller;
    PreviewClient<Media::FileTarget> client;
    auto* record = client.ask({}, 3000);
    Klipwerk::Test::AudioSpec spec;
    spec.durationSec = 1.0;
    Types::String const path(TestMedia::audio(spec));
    Media::FileTarget target;
    target.path = &path;
    target.mainVideoTrack = -1;
    target.mainAudioTrack = 0;
    client.show(record, &target);
    auto* engine = controller.engineOf(record);
    ASSERT_NE(engine, nullptr);
    Media::File const* item = engine->currentItemFile();
    ASSERT_NE(item, nullptr);
    Composition::Object const* composition = engine->composition();
    EXPECT_EQ(record->composition, composition);
    ASSERT_TRUE(MediaTest::waitUntil([&] { return !itemRanges(composition).empty(); }));
    MediaTest::settle();
    std::vector<Composition::Range const*> const ranges = itemRanges(composition);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(links.video(ranges[0]), nullptr);
    ASSERT_NE(links.audio(ranges[0]), nullptr);
    EXPECT_EQ(links.audio(ranges[0])->source, item->audioTracks.front());
}

} // namespace
