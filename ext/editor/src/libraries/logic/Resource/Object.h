#pragma once

#include "PubSub/Message.h"
#include "PubSub/Object.h"
#include "PubSub/Publisher.h"

#include <functional>
#include <memory>
#include <string>

namespace Media {
class Video;
class Audio;
} // namespace Media
namespace Types {
class Image;
class String;
} // namespace Types

namespace Resource {

// The reserved name of the empty filler media.
extern std::string const EMPTY_STREAM;

// A handle on a named resource; destroying it releases the resource.
class Object : public PubSub::Object
{
public:
    enum Type : int { Video = 1, Audio = 2, Image = 3 };

    class Releaser
    {
    public:
        virtual ~Releaser();
    };

    Object(std::string name, Type type, Releaser* releaser = nullptr);
    Object(Object const&) = delete;
    Object& operator=(Object const&) = delete;
    ~Object() override;

    std::string name;
    Type type;
    std::unique_ptr<Releaser> releaser;
};

// Calls its function when destroyed.
class Releaser : public Object::Releaser
{
public:
    explicit Releaser(std::function<void()> release);
    ~Releaser() override;

private:
    std::function<void()> m_release;
};

class Video : public Object
{
public:
    Video(std::string name, Media::Video const* media, Releaser* releaser);
    Media::Video const* media;
};

class Audio : public Object
{
public:
    Audio(std::string name, Media::Audio const* media, Releaser* releaser);
    Media::Audio const* media;
};

class Image : public Object
{
public:
    Image(std::string name, Types::Image const* image, Releaser* releaser);
    Types::Image const* image;
};

// Registers the file of a named resource of a kind; `path` is valid while the request is delivered.
class RegisterRequest : public PubSub::Message<Resource::Object>
{
public:
    RegisterRequest(Resource::Object* object, Types::String const* path)
        : PubSub::Message<Resource::Object>(object)
        , path(path)
    { }

    Types::String const* path;
};

// Publishes registrations for content packages.
class Registrator : public PubSub::Publisher<RegisterRequest>
{
public:
    Registrator();
    ~Registrator() override;

    void registerResource(std::string name, Object::Type type, Types::String const* path);
};

} // namespace Resource
