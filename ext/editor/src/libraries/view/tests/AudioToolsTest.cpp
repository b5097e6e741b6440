// The equalizer, audio effects and noise removal panels on the editor engine, the timeline controller and
// the effect catalogue's collection.

#include "../../logic/tests/TimelineControllerTestSupport.h"

#include "Tools/AudioEffectsControlEditor.h"
#include "Tools/EqualizerControlEditor.h"
#include "Tools/NoiseRemovalControlEditor.h"

#include "Editor/Controller.h"
#include "Editor/Object.h"
#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Controller.h"
#include "EditorCollection/Messages.h"
#include "Effect/AudioEqualizer.h"
#include "Effect/AudioNoiseSuppress.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Statistics/Notifications.h"
#include "Timeline/Clip.h"
#include "effects/AudioRecords.h"
#include "effects/Registrator.h"

#include <QAction>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using namespace TimelineTest;
using ClipSet = std::set<Timeline::Clip const*>;
using Equalizer = Effect::AudioEqualizer;
using Catalogue = EditorCollection::Container<Effect::Object>;

// Long enough for the engine's 100 ms apply timer.
void runFor(int ms)
{
    QDeadlineTimer const deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

template <class W> W* child(QObject const& parent, char const* name)
{
    W* found = parent.findChild<W*>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found;
}

// The clip change requests on the bus.
class ClipChanges : public PubSub::Subscriber<Message::Types::Change<Timeline::Clip>>
{
public:
    ClipChanges()
        : PubSub::Agent("AudioToolsTest::ClipChanges")
    {
        subscribeAll(typeid(Timeline::Clip).name());
    }
    ~ClipChanges() override { unsubscribeAll(typeid(Timeline::Clip).name()); }
    void notify(Message::Types::Change<Timeline::Clip> const&) override { ++count; }

    int count = 0;
};

// The two usage reports of these tools, as the statistics controller would hear them.
class UsageReports : public PubSub::Subscriber<Statistics::AppliedNotification<Equalizer::Preset>,
                         Statistics::AudioEffectAppliedNotification>
{
public:
    UsageReports()
        : PubSub::Agent("AudioToolsTest::UsageReports")
    {
        subscribe(Statistics::globalObject());
    }
    ~UsageReports() override { unsubscribe(Statistics::globalObject()); }

    void notify(Statistics::AppliedNotification<Equalizer::Preset> const& message) override
    {
        presets.push_back(message.effect);
    }
    void notify(Statistics::AudioEffectAppliedNotification const& message) override { names.push_back(message.name); }

    std::vector<int> presets;
    std::vector<std::string> names;
};

// Registers catalogue items as the effect registrar does.
class CatalogueRegistrar : public PubSub::Publisher<EditorCollection::RegisterItemRequest<Effect::Object>>
{
public:
    CatalogueRegistrar()
        : PubSub::Agent("AudioToolsTest::CatalogueRegistrar")
    { }
    void add(Effect::Object* item)
    {
        publish(EditorCollection::RegisterItemRequest<Effect::Object>(
            EditorCollection::CollectionID::EFFECTS_AUDIO, item, nullptr, {}, 0));
    }
};

// What the collection browsers do: create the collection before the catalogue registers.
class Browser : public EditorCollection::View<Effect::Object>
{
public:
    Browser()
    {
        container = new Catalogue;
        container->collectionId = EditorCollection::CollectionID::EFFECTS_AUDIO;
        doAdd(container, false);
    }
    ~Browser() override { doRemove(container); }

    Catalogue* container;
};

Effect::AudioRadio* radio(std::string const& tag, int gainUp)
{
    auto* effect = new Effect::AudioRadio;
    effect->tag = tag;
    effect->gainUp = gainUp;
    return effect;
}

template <class T> std::vector<T const*> effectsOf(Timeline::Clip const* clip)
{
    std::vector<T const*> result;
    for (Effect::Object const* effect : clip->effects) {
        if (auto const* typed = dynamic_cast<T const*>(effect))
            result.push_back(typed);
    }
    return result;
}

// The engine, the timeline controller and the catalogue's collection owner, with one timeline: a music
// clip and a video clip with its sound on the native audio track.
class AudioTools : public ControllerFixture
{
protected:
    AudioTools()
    {
        video = makeClip();
        sound = makeClip(Clip::AudioClip);
        music = makeClip(Clip::AudioClip);
        put({{video, timing(MainVideo, 0, 4000)}, {sound, timing(VideoAudio, 0, 4000)},
                {music, timing(Music, 0, 8000)}},
            {{sound, linkTo(video)}});
        settle();
    }
    ~AudioTools() override { settle(); }

    // A new audio clip on the music track carrying these effects.
    Clip* audioWith(std::deque<Effect::Object const*> effects)
    {
        Clip* clip = makeClip(Clip::AudioClip);
        clip->effects = std::move(effects);
        put({{clip, timing(Music, 10000 * ++m_placed, 4000)}});
        settle();
        return clip;
    }

    void select(ClipSet const& clips)
    {
        client.select(timeline, clips);
        settle();
    }

    // What the toolset does with a panel it opens on a clip.
    template <class Tool> void open(Tool& tool, Clip const* clip)
    {
        tool.setTimeline(timeline);
        tool.activityAction()->setChecked(true);
        select({clip});
    }

    EditorCollection::Controller<Effect::Object> collections;
    Editor::Controller editors;
    Clip* video = nullptr;
    Clip* sound = nullptr;
    Clip* music = nullptr;

private:
    int m_placed = 0;
};

std::vector<int> frequenciesOf(Equalizer const& equalizer)
{
    std::vector<int> result;
    for (auto const& band : equalizer.multiband)
        result.push_back(band.centralFrequency);
    return result;
}

std::vector<QSlider*> bandSliders(EqualizerControlEditor const& tool)
{
    // Left to right on the screen.
    std::vector<QSlider*> sliders;
    for (QSlider* slider : tool.findChildren<QSlider*>(QStringLiteral("bandGain")))
        sliders.push_back(slider);
    std::sort(sliders.begin(), sliders.end(), [](QSlider* a, QSlider* b) {
        return a->mapTo(a->window(), QPoint()).x() < b->mapTo(b->window(), QPoint()).x();
    });
    return sliders;
}

std::vector<QString> bandLabels(EqualizerControlEditor const& tool)
{
    std::vector<QString> result;
    for (QSlider* slider : bandSliders(tool))
        result.push_back(slider->parentWidget()->findChild<QLabel*>(QStringLiteral("bandFreq"))->text());
    return result;
}

void choose(QComboBox* combo, QString const& text)
{
    int const index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
}

TEST_F(AudioTools, AnEqualizerPresetIsAppliedInAscendingBandsAndAHandMovedSliderStoresCustom)
{
    EqualizerControlEditor tool;
    tool.resize(700, 300);
    tool.show();
    QComboBox* presets = child<QComboBox>(tool, "modeComboBox");
    ASSERT_EQ(presets->count(), 24);
    EXPECT_EQ(presets->itemText(15), QStringLiteral("Hip-hop"));
    EXPECT_EQ(presets->itemData(23).toInt(), 23);
    auto* model = qobject_cast<QStandardItemModel*>(presets->model());
    EXPECT_FALSE(model->item(0)->isEnabled()) << "\"Custom\" cannot be picked";
    EXPECT_EQ(tool.property("panel").toString(), QStringLiteral("equalizer"));
    EXPECT_EQ(tool.headerText(), QStringLiteral("Equalizer"));

    ClipChanges changes;
    open(tool, music);
    EXPECT_EQ(presets->currentText(), QStringLiteral("Flat"));
    EXPECT_FALSE(tool.isApplied());
    runFor(250);
    EXPECT_EQ(changes.count, 0) << "a load adds no equalizer";

    choose(presets, QStringLiteral("BassBoost"));
    runFor(250);
    std::vector<Equalizer const*> stored = effectsOf<Equalizer>(music);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->preset, Equalizer::BassBoost);
    EXPECT_EQ(frequenciesOf(*stored[0]), (std::vector<int> {31, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000}));
    Equalizer const boost = Equalizer::makePreset(Equalizer::BassBoost);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_NEAR(stored[0]->multiband[i].gain, boost.multiband[i].gain, 0.005) << i;
    EXPECT_EQ(presets->currentText(), QStringLiteral("BassBoost"));
    EXPECT_TRUE(tool.isApplied());
    EXPECT_EQ(bandLabels(tool),
        (std::vector<QString> {
            "31 Hz", "63 Hz", "125 Hz", "250 Hz", "500 Hz", "1K Hz", "2K Hz", "4K Hz", "8K Hz", "16K Hz"}));

    std::vector<QSlider*> const sliders = bandSliders(tool);
    ASSERT_EQ(sliders.size(), 10u);
    sliders[4]->setValue(-1234);
    EXPECT_EQ(presets->currentText(), QStringLiteral("Custom"));
    runFor(250);
    stored = effectsOf<Equalizer>(music);
    ASSERT_EQ(stored.size(), 1u) << "the second apply replaced the first";
    EXPECT_EQ(stored[0]->preset, Equalizer::Custom);
    EXPECT_DOUBLE_EQ(stored[0]->multiband[4].gain, -12.34);
    EXPECT_EQ(presets->currentText(), QStringLiteral("Custom")) << "the reload after the tool's own apply";
    EXPECT_EQ(sliders[4]->value(), -1234);

    tool.clear();
    settle();
    EXPECT_TRUE(effectsOf<Equalizer>(music).empty());
    EXPECT_FALSE(tool.isApplied());
}

TEST_F(AudioTools, AStoredEqualizerLoadsItsGainsPresetAndBandsInFrequencyOrder)
{
    auto equalizerWith = [](int32_t preset, std::vector<std::pair<int, double>> const& bands) {
        auto* equalizer = new Equalizer;
        equalizer->preset = preset;
        equalizer->multiband.clear();
        for (auto const& [frequency, gain] : bands)
            equalizer->multiband.emplace_back(frequency, gain);
        return equalizer;
    };
    struct Case
    {
        char const* name;
        Equalizer* stored; // null: no equalizer
        QString preset;
        int firstSlider;
        QString firstLabel;
        QString lastLabel;
    };
    // Ten bands each, so every case sets every slider.
    auto ten = [](double firstGain) {
        std::vector<std::pair<int, double>> bands {{31, firstGain}};
        for (int frequency : {63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000})
            bands.emplace_back(frequency, 0.0);
        return bands;
    };
    auto descending = ten(-3.0);
    std::reverse(descending.begin(), descending.end());
    Case const cases[] = {
        {"no equalizer", nullptr, "Flat", 0, "31 Hz", "16K Hz"},
        {"truncated toward zero, up", equalizerWith(Equalizer::Custom, ten(3.999)), "Custom", 399, "31 Hz", "16K Hz"},
        {"truncated toward zero, down", equalizerWith(Equalizer::Pop, ten(-0.005)), "Pop", 0, "31 Hz", "16K Hz"},
        {"a gain this tool writes reads back as itself", equalizerWith(Equalizer::Custom, ten(2.01)), "Custom", 201,
            "31 Hz", "16K Hz"},
        {"unknown preset", equalizerWith(99, ten(0.0)), "Custom", 0, "31 Hz", "16K Hz"},
        {"descending bands", equalizerWith(Equalizer::Rock, descending), "Rock", -300, "31 Hz", "16K Hz"},
    };

    EqualizerControlEditor tool;
    tool.resize(700, 300);
    tool.show();
    QComboBox* presets = child<QComboBox>(tool, "modeComboBox");
    tool.setTimeline(timeline);
    tool.activityAction()->setChecked(true);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Clip* clip = c.stored ? audioWith({c.stored}) : audioWith({});
        select({clip});
        EXPECT_EQ(presets->currentText(), c.preset);
        std::vector<QSlider*> const sliders = bandSliders(tool);
        ASSERT_EQ(sliders.size(), 10u);
        EXPECT_EQ(sliders.front()->value(), c.firstSlider);
        std::vector<QString> const labels = bandLabels(tool);
        EXPECT_EQ(labels.front(), c.firstLabel);
        EXPECT_EQ(labels.back(), c.lastLabel);
    }

    // Written back in ascending order; a band of 999 Hz reads "999 Hz", one of 1500 Hz "1K Hz".
    Clip* odd = audioWith({equalizerWith(Equalizer::Custom,
        {{16000, 0}, {1500, 0}, {999, 0}, {8000, 0}, {4000, 0}, {2000, 0}, {500, 0}, {250, 0}, {125, 0}, {63, 0}})});
    select({odd});
    std::vector<QString> const labels = bandLabels(tool);
    EXPECT_EQ(labels[4], QStringLiteral("999 Hz"));
    EXPECT_EQ(labels[5], QStringLiteral("1K Hz"));
    bandSliders(tool)[0]->setValue(500);
    runFor(250);
    std::vector<Equalizer const*> const stored = effectsOf<Equalizer>(odd);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(frequenciesOf(*stored[0]), (std::vector<int> {63, 125, 250, 500, 999, 1500, 2000, 4000, 8000, 16000}));
    EXPECT_DOUBLE_EQ(stored[0]->multiband[0].gain, 5.0);
}

TEST_F(AudioTools, ClosingTheEqualizerReportsTheLastAppliedPresetOnceAndNothingWithoutAnApply)
{
    UsageReports reports;
    EqualizerControlEditor tool;
    QComboBox* presets = child<QComboBox>(tool, "modeComboBox");

    open(tool, music);
    tool.activityAction()->setChecked(false);
    settle();
    EXPECT_TRUE(reports.presets.empty()) << "opened and closed without an apply";

    open(tool, music);
    choose(presets, QStringLiteral("Jazz"));
    runFor(250);
    choose(presets, QStringLiteral("Piano"));
    runFor(250);
    EXPECT_TRUE(reports.presets.empty()) << "nothing while the tool is open";
    tool.activityAction()->setChecked(false);
    settle();
    EXPECT_EQ(reports.presets, std::vector<int> {Equalizer::Piano});
    tool.activityAction()->setChecked(true);
    tool.activityAction()->setChecked(false);
    settle();
    EXPECT_EQ(reports.presets.size(), 1u);
}

// The catalogue's collection is listed whether the tool or the catalogue's registered collection comes
// first.
TEST_F(AudioTools, TheAudioEffectsToolListsTheCatalogueWhetherBuiltBeforeOrAfterIt)
{
    // The catalogue-first round removes its collection with its browser; the tool's stays with the owner.
    for (bool toolFirst : {false, true}) {
        SCOPED_TRACE(toolFirst ? "tool first" : "catalogue first");
        std::unique_ptr<AudioEffectsControlEditor> tool;
        std::unique_ptr<Browser> browser;
        if (toolFirst)
            tool = std::make_unique<AudioEffectsControlEditor>(nullptr);
        else
            browser = std::make_unique<Browser>();
        Effect::Registrator registrar;
        registrar.registerAudioEffects();
        if (!toolFirst)
            tool = std::make_unique<AudioEffectsControlEditor>(nullptr);

        Catalogue const* catalogue = tool->collection();
        ASSERT_TRUE(catalogue);
        EXPECT_EQ(catalogue->collectionId, EditorCollection::CollectionID::EFFECTS_AUDIO);
        ASSERT_GE(catalogue->items.size(), 2u);
        QComboBox* effects = child<QComboBox>(*tool, "effects");
        ASSERT_EQ(effects->count(), static_cast<int>(catalogue->items.size()) + 1);
        EXPECT_EQ(effects->itemText(0), QStringLiteral("None"));
        EXPECT_FALSE(effects->itemData(0).isValid());
        EXPECT_EQ(effects->itemData(1).toByteArray().toStdString(), catalogue->items.front()->tag);
        EXPECT_EQ(effects->itemData(effects->count() - 1).toByteArray().toStdString(), catalogue->items.back()->tag);

        // A later registration reaches the list too.
        CatalogueRegistrar().add(radio("late_radio", 1));
        ASSERT_EQ(effects->count(), static_cast<int>(catalogue->items.size()) + 1);
        EXPECT_EQ(effects->itemData(effects->count() - 1).toByteArray(), QByteArray("late_radio"));

        tool.reset();
        browser.reset();
    }
}

TEST_F(AudioTools, AnAudioEffectReplacesTheClipsOtherAndNoneRemovesOnlyTheCatalogueEffect)
{
    AudioEffectsControlEditor tool(nullptr);
    CatalogueRegistrar registrar;
    registrar.add(radio("radio_soft", 10));
    registrar.add(radio("radio_loud", 90));
    auto* echo = new Effect::AudioEcho;
    echo->tag = "echo_hall";
    registrar.add(echo);
    QComboBox* effects = child<QComboBox>(tool, "effects");
    ASSERT_EQ(effects->count(), 4);

    auto* equalizer = new Equalizer(Equalizer::makePreset(Equalizer::Rock));
    auto* noise = new Effect::AudioNoiseSuppress;
    Clip* clip = audioWith({equalizer, noise});
    UsageReports reports;
    open(tool, clip);
    EXPECT_EQ(effects->currentIndex(), 0);
    EXPECT_FALSE(tool.isApplied());

    choose(effects, QStringLiteral("radio_loud"));
    runFor(250);
    choose(effects, QStringLiteral("echo_hall"));
    runFor(250);
    ASSERT_EQ(clip->effects.size(), 3u);
    EXPECT_EQ(clip->effects[0], equalizer);
    EXPECT_EQ(clip->effects[1], noise);
    EXPECT_EQ(clip->effects[2]->tag, "echo_hall");
    EXPECT_NE(clip->effects[2], echo) << "a copy of the catalogue item";
    EXPECT_TRUE(tool.isApplied());
    tool.activityAction()->setChecked(false);
    settle();
    EXPECT_EQ(reports.names, std::vector<std::string> {"echo_hall"});

    // Two presets of one kind: the one the clip carries is selected, not the first of its kind.
    Clip* loud = audioWith({radio("radio_loud", 90)});
    open(tool, loud);
    EXPECT_EQ(effects->currentText(), QStringLiteral("radio_loud"));
    tool.retranslate();
    EXPECT_EQ(effects->currentText(), QStringLiteral("radio_loud")) << "a language change keeps the entry";
    // Listed once per preset of its kind, taken off once.
    choose(effects, QStringLiteral("None"));
    runFor(250);
    EXPECT_TRUE(loud->effects.empty());

    open(tool, clip);
    EXPECT_EQ(effects->currentText(), QStringLiteral("echo_hall"));
    choose(effects, QStringLiteral("None"));
    runFor(250);
    EXPECT_EQ(clip->effects, (std::deque<Effect::Object const*> {equalizer, noise}));
    EXPECT_FALSE(tool.isApplied());
    tool.activityAction()->setChecked(false);
    settle();
    EXPECT_EQ(reports.names, (std::vector<std::string> {"echo_hall", "None"}));
}

TEST_F(AudioTools, NoiseRemovalWritesTheStrengthBoundedTo100AndClearingSchedulesNothing)
{
    NoiseRemovalControlEditor tool;
    tool.show();
    QSlider* slider = child<QSlider>(tool, "suppressLevel");
    QSpinBox* spin = child<QSpinBox>(tool, "suppressLevelSpinBox");
    QPushButton* applyButton = child<QPushButton>(tool, "applyButton");
    EXPECT_EQ(applyButton->property("statisticsEvent").toString(), QStringLiteral("NOISE_REMOVAL_APPLIED"));
    EXPECT_EQ(spin->value(), 50);

    ClipChanges changes;
    open(tool, sound);
    runFor(250);
    EXPECT_EQ(changes.count, 0) << "a load adds nothing";
    EXPECT_FALSE(tool.isApplied());

    slider->setValue(80);
    EXPECT_EQ(spin->value(), 80);
    runFor(250);
    std::vector<Effect::AudioNoiseSuppress const*> stored = effectsOf<Effect::AudioNoiseSuppress>(sound);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->levelPercent, 80);

    spin->setValue(150);
    EXPECT_EQ(spin->value(), 100);
    EXPECT_EQ(slider->value(), 100);
    runFor(250);
    stored = effectsOf<Effect::AudioNoiseSuppress>(sound);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->levelPercent, 100);

    // "Apply" writes the unchanged value again and puts the tool away.
    QSignalSpy completed(&tool, &ToolPanel::completed);
    int const before = changes.count;
    QTest::mouseClick(applyButton, Qt::LeftButton);
    EXPECT_EQ(completed.count(), 1);
    EXPECT_FALSE(tool.activityAction()->isChecked());
    runFor(250);
    EXPECT_EQ(changes.count, before + 1);
    ASSERT_EQ(effectsOf<Effect::AudioNoiseSuppress>(sound).size(), 1u);
    EXPECT_EQ(effectsOf<Effect::AudioNoiseSuppress>(sound)[0]->levelPercent, 100);
    tool.activityAction()->setChecked(true);

    int const beforeClear = changes.count;
    tool.clear();
    runFor(250);
    EXPECT_TRUE(effectsOf<Effect::AudioNoiseSuppress>(sound).empty());
    EXPECT_EQ(spin->value(), 50);
    EXPECT_EQ(changes.count, beforeClear + 1) << "only the removal";
    EXPECT_FALSE(tool.isApplied());

    // A stored strength loads.
    auto* weaker = new Effect::AudioNoiseSuppress;
    weaker->levelPercent = 30;
    Clip* other = audioWith({weaker});
    select({other});
    EXPECT_EQ(spin->value(), 30);
    EXPECT_TRUE(tool.isApplied());
}

} // namespace
