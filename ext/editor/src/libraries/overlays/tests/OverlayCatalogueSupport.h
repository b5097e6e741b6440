#pragma once

#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Controller.h"
#include "EditorCollection/Messages.h"
#include "Overlay/Preset.h"
#include "PersistentCollection/PersistentItemController.h"
#include "PubSub/Subscriber.h"
#include "Types/Image.h"

#include <testsupport/ScopedEnvironment.h>

#include <QByteArray>
#include <QString>

#include <deque>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace OverlayTest {

using Container = EditorCollection::Container<Overlay::Preset>;
using Trace = std::vector<std::string>;

inline std::string joined(std::set<std::string> const& words)
{
    std::string text;
    for (std::string const& word : words)
        text += (text.empty() ? "" : ",") + word;
    return text;
}

inline std::string joined(std::deque<std::string> const& words)
{
    std::string text;
    for (std::string const& word : words)
        text += (text.empty() ? "" : ",") + word;
    return text;
}

// The catalogue browsers of the program: they create the three collections before anything registers.
class Browsers : public EditorCollection::View<Overlay::Preset>
{
public:
    Browsers()
    {
        for (std::string const& id : {EditorCollection::CollectionID::TITLES, EditorCollection::CollectionID::CALLOUTS,
                 EditorCollection::CollectionID::STICKERS}) {
            auto* container = new Container;
            container->collectionId = id;
            doAdd(container, false);
            m_opened.push_back(container);
        }
    }
    // So that the controller deletes the containers with their presets and previews.
    ~Browsers() override
    {
        for (Container* container : m_opened) {
            if (knows(container))
                doRemove(container);
        }
    }
    Container* titles() const { return m_opened[0]; }
    Container* callouts() const { return m_opened[1]; }
    Container* stickers() const { return m_opened[2]; }

private:
    std::vector<Container*> m_opened;
};

// Every registration message about presets, one line each, in the order they were sent.
class Recorder : public PubSub::Subscriber<EditorCollection::RegisterCategoriesRequest<Overlay::Preset>,
                     EditorCollection::RegisterCategoryDescriptionRequest<Overlay::Preset>,
                     EditorCollection::RegisterItemRequest<Overlay::Preset>>
{
public:
    Recorder()
        : PubSub::Agent("OverlayMessageRecorder")
    {
        subscribeAll(typeid(Overlay::Preset).name());
    }
    ~Recorder() override { unsubscribeAll(typeid(Overlay::Preset).name()); }

    void notify(EditorCollection::RegisterCategoriesRequest<Overlay::Preset> const& m) override
    {
        trace.push_back("categories " + m.collectionId + " " + joined(m.categories) + " default " + m.defaultCategory);
    }
    void notify(EditorCollection::RegisterCategoryDescriptionRequest<Overlay::Preset> const& m) override
    {
        trace.push_back("description " + m.collectionId + " " + m.category + " " + m.description);
    }
    void notify(EditorCollection::RegisterItemRequest<Overlay::Preset> const& m) override
    {
        auto const* preset = dynamic_cast<Overlay::Preset const*>(m.routingObject());
        trace.push_back("item " + m.collectionId + " " + (preset ? preset->tag : "(none)") + " "
            + std::to_string(m.status) + " " + joined(m.categories)
            + (m.preview && !m.preview->isNull() ? "" : " no preview"));
    }

    Trace trace;
};

// The object model of the program's start: collection and bundle controllers, the browsers'
// collections, and the recorder.
struct Model
{
    EditorCollection::Controller<Overlay::Preset> collections;
    EditorCollection::PersistentItemController<Overlay::Preset> bundles;
    Browsers browsers;
    Recorder recorder;
};

using Klipwerk::Test::ScopedEnvironment;

} // namespace OverlayTest
