#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Serialize/ObjectFactory.h"
#include "Timeline/AudioCrossfade.h"
#include "Transition/Details/SettingsMessages.h"
#include "transitions/Records.h"
#include "transitions/SettingsFactory.h"

#include <libSettings/SettingsComposition.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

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
        char const* record; // archive name; a plain transition when null
        uint32_t id; // the plain transition's
        unsigned classId; // 0: no answer
    };
    Case const cases[] = {
        {"Transition::FadeInFadeOut", 0, Proc::SettingsTransitionFadeInFadeOut::CLASS_ID},
        {"Transition::Crossfade", 0, Proc::SettingsTransitionCrossfade::CLASS_ID},
        {"Transition::Slide", 0, Proc::SettingsTransitionSlide::CLASS_ID},
        {"Transition::DirectCrossFade", 0, Proc::SettingsTransitionWipe::CLASS_ID},
        {"Transition::Wipe", 0, Proc::SettingsTransitionWipe::CLASS_ID},
        {"Transition::Push", 0, Proc::SettingsTransitionPush::CLASS_ID},
        // Kinds without parameters are known by their id alone.
        {nullptr, Transition::Crossfade::ID, Proc::SettingsTransitionCrossfade::CLASS_ID},
        // A plain transition cannot be read as the wipe its id names.
        {nullptr, Transition::Wipe::ID, 0},
        {nullptr, 0, 0},
        {nullptr, 99, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.record ? c.record : std::to_string(c.id).c_str());
        std::unique_ptr<Serialize::ISerializable> created(
            c.record ? Serialize::ObjectFactory().CreateObject(c.record) : new Transition::Object);
        auto* transition = dynamic_cast<Transition::Object*>(created.get());
        ASSERT_NE(transition, nullptr);
        if (!c.record)
            transition->id = c.id;
        Requester requester(transition);
        EXPECT_EQ(requester.answers, c.classId ? 1 : 0);
        EXPECT_EQ(requester.settings ? requester.settings->GetClassId() : 0u, c.classId);
    }

    Transition::AudioCrossfade crossfade;
    Requester requester(&crossfade);
    ASSERT_TRUE(requester.settings);
    EXPECT_EQ(requester.settings->GetClassId(), Proc::SettingsEffectAudioCrossfade::CLASS_ID);
}
