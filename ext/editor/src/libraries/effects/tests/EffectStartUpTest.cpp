#include "effects/Register.h"

#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Controller.h"
#include "Effect/Details/EffectListRequests.h"
#include "Effect/Details/SettingsMessages.h"
#include "Effect/Transpose.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"

#include <libSettings/Settings.h>
#include <pubsubcore/Dispatcher.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Counts the answers to one settings request: one per factory alive.
class SettingsAnswers : public PubSub::Subscriber<Effect::Details::SettingsNotification>,
                        public PubSub::Publisher<Effect::Details::SettingsRequest>
{
public:
    explicit SettingsAnswers(Effect::Object* effect)
        : PubSub::Agent("EffectSettingsAnswers")
    {
        subscribe(effect);
        publish(Effect::Details::SettingsRequest(effect));
        unsubscribe(effect);
    }
    void notify(Effect::Details::SettingsNotification const& answer) override
    {
        std::unique_ptr<Vorlix::Proc::Settings> const owned(answer.settings);
        ++count;
    }

    int count = 0;
};

} // namespace

// The program's start: the collections exist, then the catalogue registers. Its factory and helper
// stay for the rest of the process and are made once however often it registers.
TEST(EffectStartUp, RegisterFillsBothCollectionsAndMakesOneFactoryAndOneHelper)
{
    using Container = EditorCollection::Container<Effect::Object>;
    EditorCollection::Controller<Effect::Object> controller;
    struct Browser : EditorCollection::View<Effect::Object>
    {
        explicit Browser(std::string const& collectionId)
        {
            container->collectionId = collectionId;
            doAdd(container, false);
        }
        ~Browser() override { doRemove(container); }
        Container* container = new Container;
    };
    Browser const video(EditorCollection::CollectionID::EFFECTS_VIDEO);
    Browser const audio(EditorCollection::CollectionID::EFFECTS_AUDIO);

    Effect::Register();
    EXPECT_EQ(video.container->items.size(), 26u);
    EXPECT_EQ(audio.container->items.size(), 9u);

    Effect::Register();
    Effect::Transpose turned;
    EXPECT_EQ(SettingsAnswers(&turned).count, 1);
    Effect::EffectList effects;
    PubSub::Dispatcher::instance().dispatch(Effect::Details::AddDefaultPiPEffectRequest(&effects));
    EXPECT_EQ(effects.size(), 1u);
    for (Effect::Object const* added : effects)
        delete added;
}
