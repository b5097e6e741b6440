#pragma once

#include "Message/Types.h"
#include "Timeline/Object.h"
#include "TrackTypes/TrackType.h"

namespace Types {
class String;
}
namespace Transition {
class Object;
}

namespace Timeline {

class Clip;

// Requests routed to a timeline that its controller carries out; pointers are valid only while
// the request is delivered.

// Adds a clip made from a media file; position -1 lets the controller choose, track 0 means no placement.
class FileAddRequest : public ::Message::Types::Request<Object>
{
public:
    FileAddRequest(Timeline::Object const* timeline, Types::String const* path, long long position = -1,
        TrackTypes::TrackType track = TrackTypes::NoTrack, int level = 0)
        : ::Message::Types::Request<Object>(const_cast<Object*>(timeline))
        , path(path)
        , position(position)
        , track(track)
        , level(level)
    { }

    Types::String const* path;
    long long position; // ms
    TrackTypes::TrackType track;
    int level;
};

// Adds a recorded file at a track, level and time.
class ClipAddRequest : public ::Message::Types::Request<Object>
{
public:
    ClipAddRequest(Timeline::Object const* timeline, Types::String const* path, TrackTypes::TrackType track, int level,
        long long timestamp, int kind = 0, bool flag = false)
        : ::Message::Types::Request<Object>(const_cast<Object*>(timeline))
        , path(path)
        , track(track)
        , level(level)
        , timestamp(timestamp)
        , kind(kind)
        , flag(flag)
    { }

    Types::String const* path;
    TrackTypes::TrackType track;
    int level;
    long long timestamp; // ms
    int kind;
    bool flag;
};

// Puts a transition between a clip and the next main-track clip; the receiver owns the transition.
class TransitionAddRequest : public ::Message::Types::Request<Object>
{
public:
    TransitionAddRequest(Timeline::Object const* timeline, Timeline::Clip const* clip, Transition::Object* transition,
        long long halfLength)
        : ::Message::Types::Request<Object>(const_cast<Object*>(timeline))
        , clip(clip)
        , transition(transition)
        , halfLength(halfLength)
    { }

    Timeline::Clip const* clip;
    Transition::Object* transition;
    long long halfLength; // ms
};

// Freezes the frame of a clip at a time.
class FreezeFrameRequest : public ::Message::Types::Request<Object>
{
public:
    FreezeFrameRequest(Timeline::Object const* timeline, Timeline::Clip const* clip, long long time)
        : ::Message::Types::Request<Object>(const_cast<Object*>(timeline))
        , clip(clip)
        , time(time)
    { }

    Timeline::Clip const* clip;
    long long time; // ms
};

} // namespace Timeline
