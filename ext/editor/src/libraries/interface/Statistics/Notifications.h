#pragma once

#include "Message/Types.h"
#include "Statistics/Object.h"
#include "Transition/Object.h"

#include <QString>

#include <string>
#include <utility>

namespace Timeline {
class Object;
}
namespace Media {
class Video;
class Audio;
} // namespace Media

namespace Statistics {

// Kind of file added in the film maker.
enum FileType : int { MusicFile = 0, OtherFile = 1 };

// How a file reached the film maker.
enum FilmMakerAddingMethod : int { FilmMakerDragAndDrop = 0, FilmMakerSample = 1, FilmMakerMusicWindow = 2 };

// Kind of catalogue item added to the project.
enum CollectionItemType : int {
    FilterItem = 0,
    TitleItem = 1,
    CalloutItem = 2,
    StickerItem = 3,
    TransitionItem = 4,
    SoundItem = 5,
    MusicItem = 6,
    VideoItem = 7,
    BackgroundItem = 8
};

// How a catalogue item was added.
enum AddingMethod : int { DragAndDrop = 0, ContextMenu = 1, PlayerDragAndDrop = 2 };

namespace Details {

// Statistics notifications are all routed on globalObject().
class NotificationBase : public Message::Types::Notification<Object>
{
public:
    NotificationBase()
        : ::Message::Types::Notification<Object>(globalObject())
    { }
};

} // namespace Details

// The export dialog is about to be shown for this timeline.
class ExportClickedNotification : public Details::NotificationBase
{
public:
    explicit ExportClickedNotification(Timeline::Object const* timeline)
        : timeline(timeline)
    { }

    Timeline::Object const* timeline;
};

// A slider was used; name is the event name ("WU_DURATION_SLIDER_USED", ...).
class SliderUsedNotification : public Details::NotificationBase
{
public:
    explicit SliderUsedNotification(std::string name)
        : name(std::move(name))
    { }

    std::string name;
};

class FileAddedInFilmMakerNotification : public Details::NotificationBase
{
public:
    FileAddedInFilmMakerNotification(
        FileType fileType, FilmMakerAddingMethod addingMethod, QString musicName, QString categoryName)
        : fileType(fileType)
        , addingMethod(addingMethod)
        , musicName(std::move(musicName))
        , categoryName(std::move(categoryName))
    { }

    FileType fileType;
    FilmMakerAddingMethod addingMethod;
    QString musicName;
    QString categoryName;
};

// A catalogue item was added to the project; name is the item's tag.
class CollectionItemAddedNotification : public Details::NotificationBase
{
public:
    CollectionItemAddedNotification(CollectionItemType type, std::string const& name, AddingMethod method)
        : type(type)
        , name(name)
        , method(method)
    { }

    CollectionItemType type;
    std::string name;
    AddingMethod method;
};

// The advanced export settings were applied.
class ExportAdvancedApplied : public Details::NotificationBase
{
public:
    ExportAdvancedApplied(
        Media::Video const* video, Media::Audio const* audio, std::string videoCodec, std::string audioCodec)
        : video(video)
        , audio(audio)
        , videoCodec(std::move(videoCodec))
        , audioCodec(std::move(audioCodec))
    { }

    Media::Video const* video;
    Media::Audio const* audio;
    std::string videoCodec;
    std::string audioCodec;
};

// A control marked for usage counting was used; the name is the usage event's.
class WidgetInteractionNotification : public Details::NotificationBase
{
public:
    explicit WidgetInteractionNotification(std::string name)
        : name(std::move(name))
    { }

    std::string name;
};

// A promoted catalogue tile was clicked; key is its usage key, reported as the event key + "_CLICKED".
class CollectionPromoButtonClicked : public Details::NotificationBase
{
public:
    explicit CollectionPromoButtonClicked(std::string key)
        : key(std::move(key))
    { }

    std::string key;
};

// A tutorial overlay was closed, and how.
class TutorialAchievedNotification : public Details::NotificationBase
{
public:
    enum Trigger : int { CloseButton = 0, Escape = 1, EmptyPlace = 2 };

    TutorialAchievedNotification(std::string name, int duration, Trigger trigger)
        : name(std::move(name))
        , duration(duration)
        , trigger(trigger)
    { }

    std::string name;
    int duration; // seconds
    Trigger trigger;
};

// A scene tool was put away after applying its effect; carries a copy of the effect as it was last
// applied. Subscribers register per effect type.
template <class T> class AppliedNotification : public Details::NotificationBase
{
public:
    explicit AppliedNotification(T const& effect)
        : effect(effect)
    { }

    T effect;
};

// The audio effects tool was put away after applying; name is the tag of the effect applied last, or
// "None" when the tool took the effects off.
class AudioEffectAppliedNotification : public Details::NotificationBase
{
public:
    explicit AudioEffectAppliedNotification(std::string name)
        : name(std::move(name))
    { }

    std::string name;
};

// An export failed on the Intel graphics chip, so Intel hardware acceleration was turned off for it.
class IntelMediaTemporaryDisabled : public Details::NotificationBase
{
};

// The transition settings were accepted: duration in ms, whether for all clips, and the fill of the overlap.
class TransitionInspectorDone : public Details::NotificationBase
{
public:
    TransitionInspectorDone(long long duration, bool applyToAll, Transition::OverlapStrategy strategy)
        : duration(duration)
        , applyToAll(applyToAll)
        , strategy(strategy)
    { }

    long long duration;
    bool applyToAll;
    Transition::OverlapStrategy strategy;
};

} // namespace Statistics
