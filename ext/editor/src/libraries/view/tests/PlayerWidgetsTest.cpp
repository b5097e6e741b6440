#include "CompositionProvider.h"
#include "Device/FreestandingPlayerMessages.h"
#include "Device/Output.h"
#include "ExpandClickFilter.h"
#include "Player/CompositionProviderRegistrator.h"
#include "Player/PlayerControlPanel.h"
#include "Player/PlayerView.h"

#include "Composition/Object.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(PlayerView, ToggleFullScreenFlipsTheOutputOnlyWhileAllowed)
{
    PlayerView view;
    Device::Output<Media::Video> const* output = view.videoOutput();
    std::vector<bool> changes;
    QObject::connect(&view, &PlayerView::fullscreenChanged, [&](bool on) { changes.push_back(on); });
    view.setPaddingColor(QColor(0x12, 0x34, 0x56));

    QMetaObject::invokeMethod(&view, "toggleFullScreen");
    EXPECT_TRUE(output->fullScreen);
    view.setFullscreenEnabled(false);
    EXPECT_FALSE(output->fullScreen) << "forbidding full screen leaves it";
    QMetaObject::invokeMethod(&view, "toggleFullScreen");
    EXPECT_FALSE(output->fullScreen);
    view.setFullscreenEnabled(true);
    QMetaObject::invokeMethod(&view, "toggleFullScreen");
    EXPECT_TRUE(output->fullScreen);
    EXPECT_EQ(changes, (std::vector<bool> {true, false, true}));
    EXPECT_EQ(output->paddingColor & 0xffffffu, 0x123456u);
}

// The compositions outlive the player that plays them, as the engine's do.
struct Compositions
{
    Composition::Object project;
    Composition::Object preview;
    Composition::Object sticky;
};

// Providers as the clients of the player hold them, each with a composition of its own.
struct Providers
{
    explicit Providers(Compositions& compositions)
        : projectComposition(compositions.project)
        , previewComposition(compositions.preview)
        , stickyComposition(compositions.sticky)
    {
        project.setComposition(&projectComposition);
        preview.setComposition(nullptr);
        CompositionProviderRegistrator(&project, true);
        CompositionProviderRegistrator(&preview, false);
        CompositionProviderRegistrator(&sticky, false);
    }
    Composition::Object& projectComposition;
    Composition::Object& previewComposition;
    Composition::Object& stickyComposition;
    CompositionProvider project;
    CompositionProvider preview;
    CompositionProvider sticky;
};

TEST(PlayerControlPanel, PlaysTheProviderThatActivatedLastAndFallsBackToTheDefault)
{
    Compositions compositions;
    PlayerControlPanel panel;
    auto providers = std::make_unique<Providers>(compositions);
    std::vector<Composition::Object const*> shown;
    QObject listening; // goes before the list does
    QObject::connect(&panel, &PlayerControlPanel::newCompositionSet, &listening,
        [&](Composition::Object const* composition) { shown.push_back(composition); });
    ASSERT_EQ(panel.defaultProvider(), &providers->project);
    ASSERT_EQ(panel.providers().size(), 3);

    providers->project.activate();
    EXPECT_EQ(panel.composition(), &providers->projectComposition);
    providers->preview.setComposition(&providers->previewComposition);
    EXPECT_EQ(panel.composition(), &providers->previewComposition);
    EXPECT_TRUE(providers->preview.inUse);
    EXPECT_FALSE(providers->project.inUse);
    providers->preview.setComposition(nullptr);
    EXPECT_EQ(panel.composition(), &providers->projectComposition) << "back to the default";

    // A sticky provider keeps the player while it is in use.
    providers->sticky.exclusive = true;
    providers->sticky.setComposition(&providers->stickyComposition);
    providers->preview.setComposition(&providers->previewComposition);
    EXPECT_EQ(panel.composition(), &providers->stickyComposition);
    providers->sticky.deactivate();
    providers->preview.activate();
    EXPECT_EQ(panel.composition(), &providers->previewComposition);
    EXPECT_EQ(shown.front(), &providers->projectComposition);

    providers.reset();
    EXPECT_TRUE(panel.providers().isEmpty()) << "providers that die are forgotten";
    EXPECT_EQ(panel.defaultProvider(), nullptr);
}

TEST(PlayerControlPanel, ThePinButtonAsksAndFollowsTheAnswer)
{
    PlayerView view;
    PlayerControlPanel panel;
    panel.setVideoDevice(view.videoOutput());

    class Shell : public PubSub::Subscriber<Device::FreestandingPlayerRequest>,
                  public PubSub::Publisher<Device::FreestandingPlayerNotification>
    {
    public:
        explicit Shell(Device::Output<Media::Video> const* output)
            : PubSub::Agent("PlayerWidgetsTest::Shell")
            , output(output)
        {
            subscribe(output);
        }
        ~Shell() override { unsubscribe(output); }
        void notify(Device::FreestandingPlayerRequest const& request) override
        {
            requests.push_back(request.freestanding);
            publish(Device::FreestandingPlayerNotification(output, answer));
        }
        Device::Output<Media::Video> const* output;
        std::vector<bool> requests;
        bool answer = false;
    } shell(view.videoOutput());

    auto* pin = panel.findChild<QAbstractButton*>("pinUnpinButton");
    ASSERT_NE(pin, nullptr);
    pin->click();
    EXPECT_EQ(shell.requests, std::vector<bool> {true});
    EXPECT_FALSE(pin->isChecked()) << "the answer, not the click, sets the button";
    shell.answer = true;
    pin->click();
    EXPECT_TRUE(pin->isChecked());
    EXPECT_EQ(shell.requests.size(), 2u) << "the answer sends no new request";
}

TEST(ExpandClickFilter, APressAnywhereClicksTheButtonAndReachesTheTarget)
{
    QWidget target;
    QPushButton button;
    button.setCheckable(true);
    new ExpandClickFilter(&button, &target);
    QTest::mousePress(&target, Qt::LeftButton);
    EXPECT_TRUE(button.isChecked());
    QTest::mouseRelease(&target, Qt::LeftButton);
    QTest::mouseDClick(&target, Qt::LeftButton);
    EXPECT_TRUE(button.isChecked()) << "only a press clicks";
}

} // namespace
