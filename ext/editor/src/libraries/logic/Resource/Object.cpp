#include "Resource/Object.h"

#include "Types/String.h"

namespace Resource {

std::string const EMPTY_STREAM = "RESOURCE##EMPTY_STREAM";

Object::Releaser::~Releaser() = default;

Object::Object(std::string name, Type type, Releaser* releaser)
    : name(std::move(name))
    , type(type)
    , releaser(releaser)
{ }

Object::~Object() = default;

Releaser::Releaser(std::function<void()> release)
    : m_release(std::move(release))
{ }

Releaser::~Releaser()
{
    if (m_release)
        m_release();
}

Video::Video(std::string name, Media::Video const* media, Releaser* releaser)
    : Object(std::move(name), Object::Video, releaser)
    , media(media)
{ }

Audio::Audio(std::string name, Media::Audio const* media, Releaser* releaser)
    : Object(std::move(name), Object::Audio, releaser)
    , media(media)
{ }

Image::Image(std::string name, Types::Image const* image, Releaser* releaser)
    : Object(std::move(name), Object::Image, releaser)
    , image(image)
{ }

Registrator::Registrator()
    : PubSub::Agent("Resource::Registrator")
{ }

Registrator::~Registrator() = default;

void Registrator::registerResource(std::string name, Object::Type type, Types::String const* path)
{
    Object object(std::move(name), type);
    publish(RegisterRequest(&object, path));
}

} // namespace Resource
