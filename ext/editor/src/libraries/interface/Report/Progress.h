#pragma once

#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"

namespace Types {
class String;
}

namespace Report {

// One progress display. The reporter that runs the long operation adds it as observer, changes it and
// removes it; the presenter owns it and shows a dialog for as long as it exists.
class Progress : public Serialize::ISerializable, public virtual PubSub::Object
{
public:
    Progress();
    Progress(Progress const&) = default;
    Progress& operator=(Progress const&) = default;
    ~Progress() override;

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    // The range is 0 to total.
    int total = 0;
    int passed = 0;
    // Borrowed for the add or change call that carries them; the presenter keeps its own copies.
    Types::String const* label = nullptr;
    Types::String const* title = nullptr;
    Types::String const* cancelButtonText = nullptr;
    // Set by the presenter when the user cancels.
    bool isCanceled = false;
    // True: the dialog belongs to the main window; false: to the window that is modal when shown.
    bool uniqueModal = true;
};

} // namespace Report
