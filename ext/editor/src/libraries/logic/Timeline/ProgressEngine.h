#pragma once

#include "Report/Reporter.h"
#include "Timeline/Controller.h"
#include "Types/String.h"

#include <memory>

namespace Timeline {

// Shows the "Analysing files" progress of the files waiting to be added, one record at a time, and
// cancels the waiting files when the user asks.
class Controller::ProgressEngine : public Report::Reporter
{
public:
    explicit ProgressEngine(Controller& controller);
    ~ProgressEngine() override;

    void updateProgress(int total, int passed);
    // The record shown now, or null.
    Report::Progress const* shown() const { return m_progress.get(); }

protected:
    void canceled(Report::Progress const* progress) override;

private:
    void hide();

    Controller& m_controller;
    std::unique_ptr<Report::Progress> m_progress;
    // A record taken down while its own notification is still being delivered; deleted later.
    std::unique_ptr<Report::Progress> m_retired;
    // The texts the record points to live as long as the engine.
    Types::String m_title;
    Types::String m_label;
    Types::String m_cancel;
};

} // namespace Timeline
