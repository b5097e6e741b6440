#pragma once

#include "EditorCollection/Messages.h"
#include "Effect/Object.h"
#include "PubSub/Publisher.h"

#include <set>
#include <string>

namespace Types {
class Image;
}

namespace Effect {

// Publishes the effect presets into the "Effects" and "EffectsAudio" collections. Holds nothing: every
// record and preview it sends is the collection's from then on.
class Registrator : public PubSub::Publisher<EditorCollection::RegisterItemRequest<Effect::Object>,
                        EditorCollection::RegisterCategoriesRequest<Effect::Object>,
                        EditorCollection::RegisterCategoryDescriptionRequest<Effect::Object>,
                        EditorCollection::RegisterNewCategoryRequest<Effect::Object>>
{
public:
    // The program's one registrator.
    static Registrator* instance();

    // The program has one through instance(); tests make their own.
    Registrator();
    ~Registrator() override;

    // Registers the video categories, then every video preset that the shipped lists do not leave out.
    void registerVideoEffects();
    // The same with other lists: a disabled preset is left out (even when also featured), a featured
    // one also gets the featured category. Tags match whole and case-sensitively.
    void registerVideoEffects(std::set<std::string> const& disabled, std::set<std::string> const& featured);
    // Registers the audio presets; no list leaves one out.
    void registerAudioEffects();

    // A new picture loaded from ":/effects/<name>"; a null picture when there is none.
    static Types::Image* preview(std::string const& name);
};

} // namespace Effect
