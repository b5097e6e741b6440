#pragma once

// What several effect catalogue tests need: a collection as the browsers create it, and an asker of
// an effect's settings that keeps every answer.

#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Controller.h"
#include "Effect/Details/SettingsMessages.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"

#include <formatconf/FrameInfo.h>
#include <libSettings/Settings.h>

#include <memory>
#include <string>
#include <vector>

namespace EffectTests {

// A collection the registrator fills, created before it registers.
class Browser : public EditorCollection::View<Effect::Object>
{
public:
    using Container = EditorCollection::Container<Effect::Object>;

    explicit Browser(std::string const& id = EditorCollection::CollectionID::EFFECTS_VIDEO)
    {
        container = new Container;
        container->collectionId = id;
        doAdd(container, false);
    }
    ~Browser() override { doRemove(container); }

    Effect::Object const* preset(std::string const& tag) const
    {
        for (Effect::Object const* item : container->items) {
            if (item->tag == tag)
                return item;
        }
        return nullptr;
    }

    Container* container;
};

// Asks for an effect's settings, as the media source controllers do, and keeps every answer.
class Requester : public PubSub::Subscriber<Effect::Details::SettingsNotification>,
                  public PubSub::Publisher<Effect::Details::SettingsRequest>
{
public:
    explicit Requester(Effect::Object* effect, Vorlix::Conf::FrameInfo const& frame = {})
        : PubSub::Agent("EffectTestRequester")
    {
        subscribe(effect);
        publish(Effect::Details::SettingsRequest(effect, frame));
        // Answers to later requests for the same record are theirs.
        unsubscribe(effect);
    }
    void notify(Effect::Details::SettingsNotification const& message) override
    {
        answers.emplace_back(message.settings);
        implNames.push_back(message.implName);
    }

    std::vector<std::unique_ptr<Vorlix::Proc::Settings>> answers;
    std::vector<std::string> implNames;
};

} // namespace EffectTests
