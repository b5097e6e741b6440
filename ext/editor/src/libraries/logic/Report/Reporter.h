#pragma once

#include "PubSub/Publisher.h"
#include "Report/Messages.h"
#include "Report/ProgressViewBase.h"

namespace Report {

// Base of the controllers and handlers that show progress and failures. They never open dialogs:
// they observe their own Report::Progress records (the shell presents and owns them) and publish
// alerts about the global report object.
class Reporter : public Details::ProgressViewBase, public PubSub::Publisher<Info, Warning, Error>
{
public:
    Reporter();
    ~Reporter() override;

    // Created on first use; routes every alert.
    static Report::Object* globalReport();

    void inform(Types::String const* title, Types::String const* text);
    void fault(Types::String const* title, Types::String const* text);

protected:
    void progressChanged(
        Report::Progress const* progress, Report::Progress const* before, Report::Progress const* after) override;
    // The user cancelled one of this reporter's progress records.
    virtual void canceled(Report::Progress const* progress);
};

} // namespace Report
