#include "Slideshow/Object.h"

#include "Serialize/Archive.h"
#include "Slideshow/Audio.h"
#include "Slideshow/Slide.h"

#include <algorithm>

namespace Slideshow {

Serialize::Registrator Object::s_registrator("Slideshow::Object", new Object::Creator);

Object::Object() = default;

Object::Object(Object const& other) = default;

Object& Object::operator=(Object const& other) = default;

Object& Object::operator=(Object&& other)
{
    if (this == &other)
        return *this;
    Serialize::ISerializable::operator=(other);
    slides = std::move(other.slides);
    audios = std::move(other.audios);
    other.slides.clear();
    other.audios.clear();
    slideDefaultDuration = other.slideDefaultDuration;
    slideMinDuration = other.slideMinDuration;
    transitionMaxDuration = other.transitionMaxDuration;
    transitionPack = other.transitionPack;
    adjustSlidesToBeats = other.adjustSlidesToBeats;
    slideshowDuration = other.slideshowDuration;
    audioTotalDuration = other.audioTotalDuration;
    return *this;
}

Object::~Object() = default;

template <class Archive> void Object::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "slides", slides);
    Serialize::field(archive, "audios", audios);
    Serialize::field(archive, "slideDefaultDuration", slideDefaultDuration);
    Serialize::field(archive, "slideMinDuration", slideMinDuration);
    Serialize::field(archive, "transitionMaxDuration", transitionMaxDuration);
    Serialize::field(archive, "transitionPack", transitionPack);
    Serialize::field(archive, "adjustSlidesToBeats", adjustSlidesToBeats);
}

SERIALIZE_RECORD_DEFINITIONS(Object, "Slideshow::Object")

void Object::removeSlide(Slide const* slide)
{
    slides.erase(std::remove(slides.begin(), slides.end(), slide), slides.end());
}

void Object::removeAudio(Audio const* audio)
{
    audios.erase(std::remove(audios.begin(), audios.end(), audio), audios.end());
}

SERIALIZE_INSTANTIATE_BODY(Object);

} // namespace Slideshow
