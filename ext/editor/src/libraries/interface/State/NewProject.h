#pragma once

#include "Message/Types.h"
#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"

namespace State {

// Outcome of the new-project dialog. Run-time state: the archive holds its header only.
class NewProject : public Serialize::ISerializable, public PubSub::Object
{
public:
    NewProject();
    NewProject(NewProject const& other);
    NewProject& operator=(NewProject const& other);
    ~NewProject() override;

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    bool isEasyMode = false;
    bool isDialogShown = false;
};

// The new-project dialog was dealt with; routed on, and carrying, its record.
class NewProjectDoneNotification : public Message::Types::Notification<NewProject>
{
public:
    explicit NewProjectDoneNotification(NewProject const* outcome)
        : ::Message::Types::Notification<NewProject>(const_cast<NewProject*>(outcome))
    { }
};

} // namespace State
