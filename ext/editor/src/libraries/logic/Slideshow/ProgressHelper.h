#pragma once

#include "Report/Reporter.h"

#include <QString>

#include <memory>

namespace Slideshow {

// One modal progress record for the length of a batch: the shell shows its dialog while the helper
// lives. The user's cancel is read from the record, never signalled.
class ProgressHelper : public Report::Reporter
{
public:
    explicit ProgressHelper(PubSub::Agent const& agent);
    ~ProgressHelper() override;
    ProgressHelper(ProgressHelper const&) = delete;
    ProgressHelper& operator=(ProgressHelper const&) = delete;

    void setTitle(QString const& title);
    void setCancelText(QString const& text);
    void setProgressText(QString const& text);
    void setProgress(int total, int passed);

    bool isCanceled() const;
    Report::Progress const* progress() const { return m_progress.get(); }

private:
    std::unique_ptr<Report::Progress> m_progress;
};

} // namespace Slideshow
