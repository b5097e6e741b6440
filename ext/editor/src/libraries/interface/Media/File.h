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
    using Creator = Serialize::Creator<File>;

    // What a video and an audio track share.
    class Track : public virtual Serialize::ISerializable
    {
    public:
        using Creator = Serialize::Creator<Track>;

        class Video;
        class Audio;

        Track();
        Track(Track const& other);
        Track(Track&& other);
        Track& operator=(Track const& other);
        Track& operator=(Track&& other);
        ~Track() override;

        SERIALIZE_RECORD_OPERATIONS;

        template <class Archive> void InteractionWithArchive(Archive& archive);

        File const* file = nullptr;
        int index = 0; // stream index in the file (clips count tracks by list position instead)
        std::string codecId;
        int bitrate = 0;

        static Serialize::Registrator s_registrator;
    };

    File();
    File(File const& other);
    File(File&& other);
    File& operator=(File const& other);
    File& operator=(File&& other);
    ~File() override;

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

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
    using Creator = Serialize::Creator<Video>;

    Video();
    Video(Video const& other);
    Video(Video&& other);
    Video& operator=(Video const& other);
    Video& operator=(Video&& other);
    ~Video() override;

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    bool isImage = false;

    static Serialize::Registrator s_registrator;
};

// An audio track: its sound settings.
class File::Track::Audio : public File::Track, public Media::Audio
{
public:
    using Creator = Serialize::Creator<Audio>;

    Audio();
    Audio(Audio const& other);
    Audio(Audio&& other);
    Audio& operator=(Audio const& other);
    Audio& operator=(Audio&& other);
    ~Audio() override;

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    static Serialize::Registrator s_registrator;
};

} // namespace Media
