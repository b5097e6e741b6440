#pragma once

#include "EditorCollection/Messages.h"
#include "Overlay/Preset.h"
#include "PubSub/Publisher.h"

#include <QString>

#include <string>

namespace Overlay {

// Publishes the title, callout and sticker presets read from the stock bundle folders, and the
// user's saved titles, into the "Title", "Callout" and "Sticker" collections. Holds nothing: every
// preset and preview it sends is the collection's from then on.
class Registrator : public PubSub::Publisher<EditorCollection::RegisterItemRequest<Overlay::Preset>,
                        EditorCollection::RegisterCategoriesRequest<Overlay::Preset>,
                        EditorCollection::RegisterCategoryDescriptionRequest<Overlay::Preset>>
{
public:
    // The program's one registrator.
    static Registrator& instance();

    Registrator();
    ~Registrator() override;

    // The categories and their description, the enabled stock titles, then every saved user title.
    void registerTitlePresets() const;
    // The categories, then the enabled stock callouts.
    void registerCalloutPresets() const;
    // The categories, then the enabled stock stickers.
    void registerStickers() const;

private:
    // Registers the bundles of a stock folder that the shared lists do not leave out.
    void registerStock(std::string const& collectionId, QString const& folder) const;
};

} // namespace Overlay
