#pragma once

#include "PubSub/Subscriber.h"
#include "Resource/Object.h"

#include <QMutex>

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

// Hands out media known by name: the files registered for named resources and the reserved empty
// filler. A stream requested for a handed-out record is the first track of the registered file,
// opened in the background; a name without a usable file gives an empty stream of 30 days.
// The acquire functions are static and may be called from any thread.
class Controller : public PubSub::Subscriber<RegisterRequest>
{
public:
    class Impl;

    Controller();
    ~Controller() override;

    // Replaces an earlier registration of (name, type). Nothing happens without a controller.
    static void registerResource(std::string const& name, Object::Type type, Types::String const& path);

    // Null while no controller exists; the caller owns the handle and releases by deleting it.
    static Video const* acquireVideo(std::string const& name, Media::Video const* format);
    static Audio const* acquireAudio(std::string const& name, Media::Audio const* format);
    // The registered picture, scaled into `size` keeping its aspect when a size is given.
    static Image const* acquireImage(std::string const& name, Types::Image const* size);

    void notify(RegisterRequest const& request) override;

private:
    static Impl* s_impl;
    static QMutex s_implMutex;
};

} // namespace Resource
