#include "BeatDetectionTestSupport.h"
#include "MediaTestSupport.h"

#include "Analysis/BeatDetectionHelper.h"
#include "BeatDetection/Controller.h"
#include "BeatDetection/StartDetectionRequest.h"
#include "Media/Audio.h"
#include "gui/ReportHelper.h"
#include "handler/BeatDetectionHandler.h"

#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

using namespace BeatTest;

namespace {

// Runs what is due, the deletions put off to the event loop included.
void settleAll()
{
    MediaTest::settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MediaTest::settle();
}

// What the beat panel does: it asks for a detection on a subscription object of its own and copies
// the result while it is delivered.
class Panel : public PubSub::Publisher<BeatDetection::StartDetectionRequest>, public PubSub::Subscriber<Detection>
{
public:
    Panel()
        : PubSub::Agent("BeatDetectionHandlerTest::Panel")
    {
        subscribe(&subscription);
    }
    ~Panel() override { unsubscribe(&subscription); }

    void start(Media::Audio const* audio) { publish(BeatDetection::StartDetectionRequest(&subscription, audio)); }

    void notify(Detection const& notification) override
    {
        states.push_back(notification.state);
        if (notification.result)
            kept = std::make_unique<BeatDetection::Object>(*notification.result);
    }

    BeatDetection::SubscriptionObject subscription;
    std::vector<Detection::State> states;
    std::unique_ptr<BeatDetection::Object> kept;
};

// Plays the controller: records which requests came for which subscription and answers as told.
class FakeController : public PubSub::Subscriber<BeatDetection::DetectRequest, BeatDetection::CancelRequest>,
                       public PubSub::Publisher<Detection>
{
public:
    FakeController()
        : PubSub::Agent("BeatDetectionHandlerTest::FakeController")
    {
        subscribeAll(typeid(BeatDetection::SubscriptionObject).name());
    }
    ~FakeController() override { unsubscribeAll(typeid(BeatDetection::SubscriptionObject).name()); }

    void notify(BeatDetection::DetectRequest const& request) override
    {
        requests.push_back({"detect", request.object, request.audio});
    }
    void notify(BeatDetection::CancelRequest const& request) override
    {
        requests.push_back({"cancel", request.object, nullptr});
    }

    void tell(Panel const& panel, Detection::State state, double progress, BeatDetection::Object* result = nullptr)
    {
        publish(Detection(&panel.subscription, state, progress, result));
    }

    struct Request
    {
        std::string kind;
        BeatDetection::SubscriptionObject const* subscription;
        Media::Audio const* audio;
    };
    std::vector<Request> requests;
};

class BeatDetectionHandlerTest : public ::testing::Test
{
protected:
    BeatDetectionHandlerTest() { window.resize(640, 480); }
    ~BeatDetectionHandlerTest() override { settleAll(); }

    QProgressDialog* dialog() const { return window.findChild<QProgressDialog*>(); }

    QWidget window;
    ReportHelper reports {&window};
    QPointer<BeatDetectionHandler> handler {new BeatDetectionHandler(&window)};
    Panel panel;
    Media::Audio sound;
};

TEST_F(BeatDetectionHandlerTest, TheDialogOpensWithTheFirstProgressAndClosesWithTheEnd)
{
    FakeController controller;
    panel.start(&sound);
    ASSERT_EQ(controller.requests.size(), 1u);
    EXPECT_EQ(controller.requests[0].kind, "detect");
    EXPECT_EQ(controller.requests[0].subscription, &panel.subscription) << "the panel's own subscription";
    EXPECT_EQ(controller.requests[0].audio, &sound);
    settleAll();
    EXPECT_EQ(dialog(), nullptr) << "no dialog before the first progress";

    controller.tell(panel, Detection::Running, 0.25);
    QProgressDialog* shown = dialog();
    ASSERT_TRUE(shown);
    settleAll();
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(shown->isModal());
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("Beat Detection"));
    EXPECT_EQ(shown->labelText(), QStringLiteral("Detecting audio beats..."));
    auto* button = shown->findChild<QPushButton*>();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(shown->minimum(), 0);
    EXPECT_EQ(shown->maximum(), 100);
    EXPECT_EQ(shown->value(), 25);

    controller.tell(panel, Detection::Running, 0.505);
    settleAll();
    EXPECT_EQ(dialog(), shown) << "one dialog for the detection";
    EXPECT_EQ(shown->value(), 51);

    auto* found = new BeatDetection::Object;
    found->beats = {{250000, 1.0}};
    QPointer<BeatDetectionHelper> helper = handler->currentHelper();
    ASSERT_TRUE(helper);
    controller.tell(panel, Detection::Finished, 1.0, found);
    settleAll();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(helper) << "the ended helper is deleted";
    ASSERT_TRUE(panel.kept);
    EXPECT_EQ(panel.kept->beats, (std::map<long long, double> {{250000, 1.0}}));
}

TEST_F(BeatDetectionHandlerTest, CancellingTheDialogCancelsThePanelsDetectionAndItsCancelledEndClosesIt)
{
    FakeController controller;
    panel.start(&sound);
    controller.tell(panel, Detection::Running, 0.1);
    settleAll();
    QProgressDialog* shown = dialog();
    ASSERT_TRUE(shown);
    QTest::mouseClick(shown->findChild<QPushButton*>(), Qt::LeftButton);
    settleAll();
    ASSERT_EQ(controller.requests.size(), 2u);
    EXPECT_EQ(controller.requests[1].kind, "cancel");
    EXPECT_EQ(controller.requests[1].subscription, &panel.subscription);
    EXPECT_EQ(dialog(), shown) << "the dialog waits for the detection to end";
    EXPECT_TRUE(shown->isVisible());

    controller.tell(panel, Detection::Cancelled, 0.1);
    settleAll();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(handler->currentHelper(), nullptr);
}

TEST_F(BeatDetectionHandlerTest, AnEndBeforeAnyProgressNeverOpensTheDialogAndAFailureIsLogged)
{
    struct Case
    {
        char const* name;
        Detection::State state;
        bool logged;
    };
    for (Case const& c : {Case {"cancelled", Detection::Cancelled, false}, Case {"failed", Detection::Failed, true},
             Case {"nothing found", Detection::Finished, false}}) {
        SCOPED_TRACE(c.name);
        FakeController controller;
        ErrorLines errors;
        int opened = 0;
        panel.start(&sound);
        QPointer<BeatDetectionHelper> helper = handler->currentHelper();
        controller.tell(panel, c.state, 0.0);
        opened += dialog() ? 1 : 0;
        settleAll();
        opened += dialog() ? 1 : 0;
        EXPECT_EQ(opened, 0);
        EXPECT_FALSE(helper);
        EXPECT_EQ(errors.contains("Beat detection failed"), c.logged);
    }
}

TEST_F(BeatDetectionHandlerTest, ASecondStartRunsASecondHelperWhoseEndAloneClosesTheSharedDialog)
{
    FakeController controller;
    Panel other;
    panel.start(&sound);
    QPointer<BeatDetectionHelper> older = handler->currentHelper();
    other.start(&sound);
    QPointer<BeatDetectionHelper> newer = handler->currentHelper();
    ASSERT_TRUE(older);
    ASSERT_TRUE(newer);
    EXPECT_NE(older, newer);
    EXPECT_EQ(controller.requests.size(), 2u);

    controller.tell(panel, Detection::Running, 0.2);
    QProgressDialog* shown = dialog();
    ASSERT_TRUE(shown);
    controller.tell(other, Detection::Running, 0.6);
    settleAll();
    EXPECT_EQ(window.findChildren<QProgressDialog*>().size(), 1);
    EXPECT_EQ(shown->value(), 60) << "both detections move the one dialog";

    controller.tell(panel, Detection::Finished, 1.0);
    settleAll();
    EXPECT_EQ(dialog(), shown) << "only the newest detection's end is followed";
    EXPECT_FALSE(older) << "an ended older helper is not kept";
    ASSERT_TRUE(newer);
    controller.tell(other, Detection::Finished, 1.0);
    settleAll();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(newer);
}

TEST_F(BeatDetectionHandlerTest, ADestroyedHandlerCancelsTheRunningDetection)
{
    FakeController controller;
    panel.start(&sound);
    controller.tell(panel, Detection::Running, 0.3);
    settleAll();
    ASSERT_TRUE(dialog());
    delete handler;
    settleAll();
    ASSERT_EQ(controller.requests.size(), 2u);
    EXPECT_EQ(controller.requests[1].kind, "cancel");
    EXPECT_EQ(controller.requests[1].subscription, &panel.subscription);
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(BeatDetectionHandlerTest, WithTheControllerThePanelGetsTheBeatsOfAClickTrackAndTheDialogIsGone)
{
    MediaTest::Rig rig;
    BeatDetection::Controller controller;
    MediaTest::FileRequester files;
    Media::File* file = files.open(clickTrack());
    ASSERT_TRUE(files.waitDone(file));
    ASSERT_FALSE(file->audioTracks.empty());

    panel.start(file->audioTracks.front());
    ASSERT_TRUE(
        MediaTest::waitUntil([&] { return !panel.states.empty() && panel.states.back() != Detection::Running; }));
    settleAll();
    EXPECT_EQ(panel.states.back(), Detection::Finished);
    ASSERT_TRUE(panel.kept) << "the panel's copy outlives the helper that owned the result";
    EXPECT_EQ(missedClick(panel.kept->beats), -1);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(handler->currentHelper(), nullptr);
    files.close(file);
    settleAll();
}

} // namespace
