#include "Slideshow/Slide.h"

#include "Media/File.h"
#include "Serialize/Archive.h"

namespace Slideshow {

Serialize::Registrator Slide::s_registrator("Slideshow::Slide", new Slide::Creator);

Slide::Slide() = default;

Slide::Slide(Slide const& other) = default;

Slide& Slide::operator=(Slide const& other) = default;

Slide::~Slide() = default;

template <class Archive> void Slide::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "name", name);
    Serialize::field(archive, "file", file);
    Serialize::field(archive, "preview", preview);
    Serialize::field(archive, "angle", angle);
    Serialize::field(archive, "duration", duration);
    Serialize::field(archive, "isBroken", isBroken);
}

SERIALIZE_RECORD_DEFINITIONS(Slide, "Slideshow::Slide")

SERIALIZE_INSTANTIATE_BODY(Slide);

} // namespace Slideshow
