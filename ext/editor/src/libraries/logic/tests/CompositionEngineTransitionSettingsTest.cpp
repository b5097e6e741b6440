#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Timeline/AudioCrossfade.h"
#include "Transition/Details/SettingsMessages.h"
#include "Transition/SettingsFactory.h"

#include <libSettings/SettingsComposition.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Asks for a transition's settings and keeps the answer.
class Requester : public PubSub::Subscriber<Transition::Details::SettingsNotification>,
                  public PubSub::Publisher<Transition::Details::SettingsRequest>
{
public:
    explicit Requester(Transition::Object* transition)
        : PubSub::Agent("TransitionSettingsTestRequester")
    {
        subscribe(transition);
        publish(Transition::Details::SettingsRequest(transition));
    }
    void notify(Transition::Details::SettingsNotification const& message) override
    {
        ++answers;
        settings.reset(message.settings);
    }

    int answers = 0;
    std::unique_ptr<Vorlix::Proc::Settings> settings;
};

} // namespace

TEST(CompositionEngineTransitionSettingsTest, AnswersKnownKindsDuringTheRequest)
{
    namespace Proc = Vorlix::Proc;
    Transition::SettingsFactory factory;
    struct Case
    {
        uint32_t id;
        unsigned classId; // 0: no answer
    };
    Case const cases[] = {
        {Transition::SettingsFactory::FadeInFadeOut, Proc::SettingsTransitionFadeInFadeOut::CLASS_ID},
        {Transition::SettingsFactory::Crossfade, Proc::SettingsTransitionCrossfade::CLASS_ID},
        {Transition::SettingsFactory::Slide, Proc::SettingsTransitionSlide::CLASS_ID},
        {Transition::SettingsFactory::DirectCrossFade, Proc::SettingsTransitionWipe::CLASS_ID},
        {Transition::SettingsFactory::Wipe, Proc::SettingsTransitionWipe::CLASS_ID},
        {Transition::SettingsFactory::Push, Proc::SettingsTransitionPush::CLASS_ID},
        {0, 0},
        {99, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.id);
        Transition::Object transition;
        transition.id = c.id;
        Requester requester(&transition);
        EXPECT_EQ(requester.answers, c.classId ? 1 : 0);
        EXPECT_EQ(requester.settings ? requester.settings->GetClassId() : 0u, c.classId);
    }

    Transition::AudioCrossfade crossfade;
    Requester requester(&crossfade);
    ASSERT_TRUE(requester.settings);
    EXPECT_EQ(requester.settings->GetClassId(), Proc::SettingsEffectAudioCrossfade::CLASS_ID);
}
