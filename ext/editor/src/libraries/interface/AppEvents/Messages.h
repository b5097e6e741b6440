#pragma once

#include "AppEvents/Object.h"
#include "Message/Types.h"
#include "PubSub/Publisher.h"

namespace AppEvents {

// Application event codes; the tutorials react to them.
enum Event : int {
    MainWindowStarted = 0,
    TimelineClipsAdded = 1,
    SlideshowWizardOpening = 2,
    SlideshowWizardBuilt = 3,
    SlideshowWizardClosed = 4,
    FilmMakerOpening = 5,
    FilmMakerAccepted = 6,
    FilmMakerClosed = 7,
    ProjectLoadStarting = 8,
    AutosaveQuestionAnswered = 9,
    EffectsPageShown = 10,
    TransitionsPageShown = 11,
    TitlesPageShown = 12,
    CalloutsPageShown = 13,
    StickersPageShown = 14
};

class AppEventNotification : public Message::Types::Notification<Object>
{
public:
    explicit AppEventNotification(Event event)
        : ::Message::Types::Notification<Object>(globalObject())
        , event(event)
    { }

    Event event;
};

// A tutorial page was shown (active) or hidden.
class TutorialStateNotification : public Message::Types::Notification<Object>
{
public:
    explicit TutorialStateNotification(bool active)
        : ::Message::Types::Notification<Object>(globalObject())
        , active(active)
    { }

    bool active;
};

// Publisher of application events; usually a temporary.
class Sender : public PubSub::Publisher<AppEventNotification, TutorialStateNotification>
{
public:
    Sender()
        : PubSub::Agent("AppEvents::Sender")
    { }
};

} // namespace AppEvents
