#pragma once

#include "Media/Audio.h"
#include "Media/Object.h"
#include "Media/Video.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"
#include "Types/String.h" // every user of a file reads its path

#include <deque>
#include <string>

namespace Composition {
class Object;
}

namespace Media {

// An opened (or opening) media file. The media controller fills it; the file owns its two track
// lists but not the tracks, the path or the composition.
class File : public Media::Object, public Serialize::ISerializable
{
public:
    SERIALIZE_RECORD(File);

    // What a video and an audio track share.
    class Track : public virtual Serialize::ISerializable
    {
    public:
        SERIALIZE_RECORD(Track);

        class Video;
        class Audio;

        Track(Track&& other);
        Track& operator=(Track&& other);

        File const* file = nullptr;
        int index = 0; // stream index in the file (clips count tracks by list position instead)
        std::string codecId;
        int bitrate = 0;

        static Serialize::Registrator s_registrator;
    };

    File(File&& other);
    File& operator=(File&& other);

    Types::String const* path = nullptr;
    long long size = 0; // bytes
    std::string format; // container format name
    long long length = 0; // ms
    bool isOpening = false;
    bool isOpened = false;
    bool isFailed = false;
    std::deque<Track::Video*> videoTracks; // in file order
    std::deque<Track::Audio*> audioTracks;
    Composition::Object const* composition = nullptr; // built when the file is opened

    static Serialize::Registrator s_registrator;
};

// A video track: its picture settings and whether it is a still image.
class File::Track::Video : public File::Track, public Media::Video
{
public:
    SERIALIZE_RECORD(Video);

    Video(Video&& other);
    Video& operator=(Video&& other);

    bool isImage = false;

    static Serialize::Registrator s_registrator;
};

// An audio track: its sound settings.
class File::Track::Audio : public File::Track, public Media::Audio
{
public:
    SERIALIZE_RECORD(Audio);

    Audio(Audio&& other);
    Audio& operator=(Audio&& other);

    static Serialize::Registrator s_registrator;
};

} // namespace Media
