#pragma once

#include "Package/Resource.h"
#include "Serialize/ISerializable.h"

#include <deque>
#include <map>
#include <string>

namespace Package {

// What a content package adds to the catalogues: its content, translations and resources. Only
// ever a value inside a Package::Object, so it has no creator.
class CollectionAddOn : public Serialize::ISerializable
{
public:
    CollectionAddOn();
    CollectionAddOn(CollectionAddOn const& other);
    CollectionAddOn& operator=(CollectionAddOn const& other);
    ~CollectionAddOn() override;

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    std::string contentPath; // inside the package
    std::string translationDir; // folder of the translation files
    std::map<std::string, std::string> category2collection; // category id to collection id
    std::deque<Resource> resources;
};

} // namespace Package
