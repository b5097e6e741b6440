#include "transitions/Records.h"
#include "transitions/Register.h"

#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Controller.h"
#include "MediaSource/TransitionSettingsRequester.h"
#include "Transition/TransitionsPackRequester.h"

#include <libSettings/SettingsComposition.h>

#include <gtest/gtest.h>

// The program's start: the collection exists, then the catalogue registers once. Its factory and
// registrator stay for the rest of the process.
TEST(TransitionStartUp, RegisterAnswersSettingsRequestsFillsTheCollectionAndAnswersPacks)
{
    using Container = EditorCollection::Container<Transition::Object>;
    EditorCollection::Controller<Transition::Object> controller;
    struct Browser : EditorCollection::View<Transition::Object>
    {
        Browser()
        {
            container->collectionId = EditorCollection::CollectionID::TRANSITIONS;
            doAdd(container, false);
        }
        ~Browser() override { doRemove(container); }
        Container* container = new Container;
    } browser;

    Transition::Register();

    EXPECT_EQ(browser.container->items.size(), 11u);
    Transition::Crossfade const crossfade;
    Transition::SettingsRequester const requester(&crossfade);
    ASSERT_TRUE(requester.settings);
    EXPECT_EQ(requester.settings->GetClassId(), Vorlix::Proc::SettingsTransitionCrossfade::CLASS_ID);
    EXPECT_EQ(Transition::TransitionsPackRequester(Transition::Crossfades).presetNames,
        std::vector<std::string> {"Crossfade"});
}
