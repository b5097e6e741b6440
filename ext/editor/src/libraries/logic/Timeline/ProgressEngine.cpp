#include "Timeline/ProgressEngine.h"

#include "Report/Progress.h"
#include "Types/String.h"

#include <QCoreApplication>

namespace Timeline {

namespace {

QString translated(char const* text)
{
    return QCoreApplication::translate("Timeline::Controller", text);
}

} // namespace

Controller::ProgressEngine::ProgressEngine(Controller& controller)
    : PubSub::Agent("Timeline::Controller")
    , m_controller(controller)
{ }

Controller::ProgressEngine::~ProgressEngine()
{
    hide();
    m_retired.reset();
}

void Controller::ProgressEngine::updateProgress(int total, int passed)
{
    if (total <= 0 || passed > total)
        return;
    m_retired.reset();
    m_title = translated("Analysing files");
    m_label = translated("Analysing file %1 of %2. Please Wait.").arg(passed).arg(total);
    m_cancel = translated("Cancel");
    if (passed < total && !m_progress) {
        m_progress = std::make_unique<Report::Progress>();
        m_progress->uniqueModal = true;
        m_progress->total = total;
        m_progress->passed = passed;
        m_progress->title = &m_title;
        m_progress->label = &m_label;
        m_progress->cancelButtonText = &m_cancel;
        doAdd(m_progress.get(), false);
    } else if (m_progress) {
        auto edit = change(m_progress.get());
        edit->total = total;
        edit->passed = passed;
        edit->title = &m_title;
        edit->label = &m_label;
        edit->cancelButtonText = &m_cancel;
    }
    if (passed == total)
        hide();
}

void Controller::ProgressEngine::hide()
{
    if (!m_progress)
        return;
    m_retired = std::move(m_progress);
    doRemove(m_retired.get());
    forget(m_retired.get());
}

void Controller::ProgressEngine::canceled(Report::Progress const*)
{
    m_controller.cancelFiles();
    hide();
}

} // namespace Timeline
