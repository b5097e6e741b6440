#include "WindowRig.h"

#include "ui_MainWindow.h"

#include "Animation/Item.h"
#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Effect/Object.h"
#include "Import/Object.h"
#include "Media/File.h"
#include "Overlay/Preset.h"
#include "Player/PlayerControlPanel.h"
#include "Playback/Details/ObjectViewBase.h"
#include "Playback/Object.h"
#include "Preview/Controller.h"
#include "PreviewProviders.h"
#include "Transition/Object.h"
#include "Types/String.h"

#include <QEvent>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

using namespace ShellTest;

namespace {

// Takes the player's playback record in place of the player engine, so that its changes apply.
class PlaybackOwner : public Playback::Details::ObjectViewBase
{
public:
    PlaybackOwner()
        : PubSub::Agent("WindowPreviewsTest::PlaybackOwner")
    {
        ownerAdder().subscribeAll(objectTypeName());
    }
    ~PlaybackOwner() override { ownerAdder().unsubscribeAll(objectTypeName()); }
};

class WindowPreviews : public WindowFixture
{
protected:
    WindowPreviews()
        : m_savedResources(qgetenv("KLIPWERK_RESOURCES"))
    {
        // The sample pictures are drawn beside the program at build time.
        qputenv("KLIPWERK_RESOURCES", KW_PROGRAM_FOLDER);
        makeWindow();
    }
    ~WindowPreviews() override
    {
        window.reset();
        settle();
        qputenv("KLIPWERK_RESOURCES", m_savedResources);
    }

    PlayerControlPanel* panel() const { return window->form()->playerControlPanel; }

    template <class Provider> static QStringList samplesOf(Provider const* provider)
    {
        QStringList names;
        for (Media::File const* file : provider->preview()->files)
            names << QFileInfo(*file->path).fileName();
        return names;
    }
    template <class Provider> static bool samplesOpen(Provider const* provider)
    {
        for (Media::File const* file : provider->preview()->files) {
            if (!file->isOpened)
                return false;
        }
        return !provider->preview()->files.empty();
    }
    long long position() const
    {
        Playback::Object const* playback = panel()->playback();
        return playback->position ? playback->position->position : -1;
    }

    PlaybackOwner playbacks;
    Preview::Controller<Transition::Object> transitions;
    Preview::Controller<Overlay::Preset> overlays;
    Preview::Controller<Effect::Object> effects;
    Preview::Controller<Import::Object> imports;
    Preview::Controller<Animation::TransformationEnvelope> envelopes;

private:
    QByteArray m_savedResources;
};

TEST_F(WindowPreviews, EachProviderPlaysItsSamplesForItsLength)
{
    auto const transitionsProviders = window->findChildren<TransitionPreviewProvider*>();
    auto const titles = window->findChildren<TitlePreviewProvider*>();
    auto const callouts = window->findChildren<CalloutPreviewProvider*>();
    auto const effectProviders = window->findChildren<EffectPreviewProvider*>();
    auto const importProviders = window->findChildren<ImportPreviewProvider*>();
    ASSERT_EQ(transitionsProviders.size(), 1);
    ASSERT_EQ(titles.size(), 1);
    // One for callouts, one for stickers.
    ASSERT_EQ(callouts.size(), 2);
    ASSERT_EQ(effectProviders.size(), 1);
    ASSERT_EQ(importProviders.size(), 1);
    PanZoomPreviewProvider panZoom(window.get());

    struct Row
    {
        char const* name;
        QStringList samples;
        long long durationMs;
        QStringList actual;
        long long actualMs;
    };
    Row const rows[] = {
        {"transition", {"transitionPreview1.png", "transitionPreview2.png"}, 2000, samplesOf(transitionsProviders[0]),
            transitionsProviders[0]->preview()->duration},
        {"title", {"titlePreview.png"}, 6000, samplesOf(titles[0]), titles[0]->preview()->duration},
        {"callout", {"calloutPreview.png"}, 3000, samplesOf(callouts[0]), callouts[0]->preview()->duration},
        {"sticker", {"calloutPreview.png"}, 3000, samplesOf(callouts[1]), callouts[1]->preview()->duration},
        {"effect", {"effectPreview.png"}, 4000, samplesOf(effectProviders[0]), effectProviders[0]->preview()->duration},
        {"import", {"audioPlayerPreview.png"}, 4000, samplesOf(importProviders[0]),
            importProviders[0]->preview()->duration},
        {"pan and zoom", {"panZoomPreview.png"}, 2000, samplesOf(&panZoom), panZoom.preview()->duration},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.actual, row.samples);
        EXPECT_EQ(row.actualMs, row.durationMs);
    }
    // The drawn pictures open as media.
    transitionsProviders[0]->openSamples();
    ASSERT_TRUE(spinUntil([&] { return samplesOpen(transitionsProviders[0]) && samplesOpen(&panZoom); }));
    EXPECT_EQ(transitionsProviders[0]->preview()->files[0]->videoTracks.at(0)->width, 800);
}

TEST_F(WindowPreviews, ATargetChangeShowsThePreviewFromItsStartAndNoneFallsBack)
{
    auto* provider = window->findChild<TransitionPreviewProvider*>();
    ASSERT_NE(provider, nullptr);
    provider->openSamples();
    ASSERT_TRUE(spinUntil([&] { return samplesOpen(provider); }));
    CompositionProvider* project = window->projectCompositionProvider();

    Transition::Object dissolve;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The same target again still rebuilds the preview and plays it from the start.
        provider->setTarget(&dissolve);
        Composition::Object const* shown = provider->preview()->composition;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(panel()->composition(), shown);
        EXPECT_TRUE(provider->inUse);
        EXPECT_EQ(position(), 0);
        EXPECT_EQ(panel()->playback()->state, Playback::Object::Playing);
        panel()->stop();
        panel()->seekTo(700);
        EXPECT_EQ(position(), 700);
    }

    provider->setTarget(nullptr);
    EXPECT_EQ(provider->preview()->composition, nullptr);
    EXPECT_FALSE(provider->inUse);
    EXPECT_TRUE(project->inUse);
    EXPECT_EQ(panel()->composition(), project->composition());
}

TEST_F(WindowPreviews, CatalogueSamplesWaitForTheFirstPaintAndParseWhenTheirPreviewFirstPlays)
{
    window.reset();
    settle();
    window = std::make_unique<MainWindow>();
    Vorlix::App::Application::SetMainWindow(window.get());
    std::vector<Media::File const*> samples;
    auto collect = [&](auto const& providers) {
        for (auto const* provider : providers)
            samples.insert(samples.end(), provider->preview()->files.begin(), provider->preview()->files.end());
    };
    collect(window->findChildren<TransitionPreviewProvider*>());
    collect(window->findChildren<TitlePreviewProvider*>());
    collect(window->findChildren<CalloutPreviewProvider*>());
    collect(window->findChildren<EffectPreviewProvider*>());
    collect(window->findChildren<ImportPreviewProvider*>());
    ASSERT_EQ(samples.size(), 7u);
    auto started = [](Media::File const* file) { return file->isOpening || file->isOpened; };
    auto anyStarted = [&] { return std::count_if(samples.begin(), samples.end(), started); };

    // What had started by the time the window's first paint began.
    struct PaintWatch : QObject
    {
        std::function<long()> count;
        long atPaint = -1;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && atPaint < 0)
                atPaint = count();
            return false;
        }
    } watch;
    watch.count = anyStarted;
    window->installEventFilter(&watch);
    window->show();
    ASSERT_TRUE(spinUntil([&] { return watch.atPaint >= 0; }));
    window->removeEventFilter(&watch);
    EXPECT_EQ(watch.atPaint, 0);
    // Handed over after the paint: the catalogues' previews wait there for their first target.
    ASSERT_TRUE(spinUntil([&] { return transitions.engineCount() == 1 && overlays.engineCount() == 3
                                    && effects.engineCount() == 1 && imports.engineCount() == 1; }));
    EXPECT_EQ(anyStarted(), 0);

    auto* provider = window->findChild<TransitionPreviewProvider*>();
    Transition::Object dissolve;
    provider->setTarget(&dissolve);
    EXPECT_TRUE(std::all_of(provider->preview()->files.begin(), provider->preview()->files.end(), started));
    EXPECT_EQ(anyStarted(), 2);
    ASSERT_TRUE(spinUntil([&] { return provider->preview()->composition != nullptr; }));
    EXPECT_EQ(panel()->composition(), provider->preview()->composition);
    EXPECT_EQ(position(), 0);
    EXPECT_EQ(panel()->playback()->state, Playback::Object::Playing);
}

TEST_F(WindowPreviews, ATargetBeforeTheSamplesWereHandedOverPlaysThem)
{
    EffectPreviewProvider provider(window.get(), SampleOpening::Later);
    Effect::Object sepia;
    provider.setTarget(&sepia);
    EXPECT_EQ(samplesOf(&provider), QStringList {"effectPreview.png"});
    ASSERT_TRUE(spinUntil([&] { return provider.preview()->composition != nullptr; }));
    EXPECT_EQ(panel()->composition(), provider.preview()->composition);
}

TEST_F(WindowPreviews, ADestroyedProviderIsForgottenEvenWhileShown)
{
    auto provider = std::make_unique<PanZoomPreviewProvider>(window.get());
    ASSERT_TRUE(panel()->providers().contains(provider.get()));
    ASSERT_TRUE(spinUntil([&] { return samplesOpen(provider.get()); }));
    Animation::TransformationEnvelope zoom;
    provider->setTarget(&zoom);
    ASSERT_NE(provider->preview()->composition, nullptr);
    ASSERT_EQ(panel()->composition(), provider->preview()->composition);

    CompositionProvider const* gone = provider.get();
    provider.reset();
    EXPECT_FALSE(panel()->providers().contains(const_cast<CompositionProvider*>(gone)));
    EXPECT_EQ(panel()->composition(), window->projectCompositionProvider()->composition());
    settle();
}

} // namespace
