#pragma once

#include "EditorCollection/Messages.h"
#include "Import/Object.h"
#include "PubSub/Publisher.h"

#include <QString>

#include <string>

namespace Import {

// The categories of the "Imports" collection, in display order.
extern std::string const USER_FILES;
extern std::string const SAMPLE_AUDIO;
extern std::string const SAMPLE_MUSIC;
extern std::string const SAMPLE_VIDEO;
extern std::string const BACKGROUNDS;

// Publishes the import items of the stock bundles into the "Imports" collection.
class Registrator : public PubSub::Publisher<EditorCollection::RegisterItemRequest<Import::Object>,
                        EditorCollection::RegisterCategoriesRequest<Import::Object>,
                        EditorCollection::RegisterCategoryDescriptionRequest<Import::Object>>
{
public:
    // The program's one registrator.
    static Registrator& instance();

    // The program has one through instance(); tests make their own.
    Registrator();
    ~Registrator() override;

    // Registers the categories, then every bundle of the stock imports folder.
    void registerImports();
    // The same with the bundles at or below `folder`. Items keep the categories of their bundle; a
    // tag on the new list gets the "new" badge, and no other list is consulted.
    void registerImports(QString const& folder);
    // The two halves of registerImports, for a start that lists the categories before it reads the bundles.
    void registerCategories();
    void registerItems(QString const& folder);
};

} // namespace Import
