#pragma once
// What the import browser does before the catalogue registers: creates the collection it registers into.

#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Container.h"
#include "EditorCollection/View.h"
#include "Import/Object.h"

class ImportBrowser : public EditorCollection::View<Import::Object>
{
public:
    ImportBrowser()
    {
        container->collectionId = EditorCollection::CollectionID::IMPORTS;
        doAdd(container, false);
    }
    ~ImportBrowser() override
    {
        if (knows(container))
            doRemove(container);
    }
    EditorCollection::Container<Import::Object>* container = new EditorCollection::Container<Import::Object>;
};
