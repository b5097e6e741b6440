#include "Slideshow/ProgressHelper.h"

#include "Report/Progress.h"
#include "Types/String.h"

namespace Slideshow {

ProgressHelper::ProgressHelper(PubSub::Agent const& agent)
    : PubSub::Agent(agent, PubSub::Agent::serving)
    , m_progress(std::make_unique<Report::Progress>())
{
    m_progress->uniqueModal = true;
    doAdd(m_progress.get(), false);
}

ProgressHelper::~ProgressHelper()
{
    // The presenter takes the record off the screen before it goes.
    doRemove(m_progress.get());
    forget(m_progress.get());
}

void ProgressHelper::setTitle(QString const& title)
{
    Types::String const text(title);
    Report::Progress edited(*m_progress);
    edited.title = &text;
    doChange(m_progress.get(), &edited);
}

void ProgressHelper::setCancelText(QString const& text)
{
    Types::String const held(text);
    Report::Progress edited(*m_progress);
    edited.cancelButtonText = &held;
    doChange(m_progress.get(), &edited);
}

void ProgressHelper::setProgressText(QString const& text)
{
    Types::String const held(text);
    Report::Progress edited(*m_progress);
    edited.label = &held;
    doChange(m_progress.get(), &edited);
}

void ProgressHelper::setProgress(int total, int passed)
{
    Report::Progress edited(*m_progress);
    edited.total = total;
    edited.passed = passed;
    doChange(m_progress.get(), &edited);
}

bool ProgressHelper::isCanceled() const
{
    return m_progress->isCanceled;
}

} // namespace Slideshow
