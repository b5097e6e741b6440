#include "gui/ReportHelper.h"

#include "gui/ReportHelperEngine.h"

#include "Dialog.h"
#include "Report/Object.h"

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

#include <typeinfo>

namespace {

QString textOf(Types::String const* text)
{
    return text ? QString(*text) : QString();
}

} // namespace

ReportHelper::ReportHelper(QWidget* widget)
    : PubSub::Agent("Report::Helper")
    , QObject(widget)
    , m_widget(widget)
{
    ownerAdder().subscribeAll(objectTypeName());
    PubSub::Subscriber<Report::Info, Report::Warning, Report::Error>::subscribeAll(typeid(Report::Object).name());
}

ReportHelper::~ReportHelper()
{
    PubSub::Subscriber<Report::Info, Report::Warning, Report::Error>::unsubscribeAll(typeid(Report::Object).name());
    // Engines still presenting let go of their records before the bus forgets this helper.
    for (ProgressEngine* engine : m_engines)
        delete engine;
}

void ReportHelper::notify(Report::Info const& message)
{
    alert(message.title, message.text);
}

void ReportHelper::notify(Report::Warning const& message)
{
    alert(message.title, message.text);
}

void ReportHelper::notify(Report::Error const& message)
{
    alert(message.title, message.text);
}

void ReportHelper::alert(Types::String const* title, Types::String const* text) const
{
    if (m_autotest)
        return;
    Dialog::showWarning(textOf(title), textOf(text));
}

QProgressDialog* ReportHelper::dialogOf(Report::Progress const* progress) const
{
    ProgressEngine* engine = m_engines.value(progress);
    return engine ? engine->dialog() : nullptr;
}

void ReportHelper::addRequested(Report::Progress* progress)
{
    if (!progress || m_engines.contains(progress))
        return;
    // Automated runs still take the record over, so that it is released again; they only show nothing.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent || progress->uniqueModal)
        parent = m_widget;
    m_engines.insert(progress, new ProgressEngine(m_autotest ? nullptr : parent, progress, *this));
}

ReportHelper::ProgressEngine::ProgressEngine(QWidget* parent, Report::Progress* progress, ReportHelper& helper)
    : PubSub::Agent(static_cast<PubSub::Agent const&>(helper), PubSub::Agent::serving)
    , m_progress(progress)
    , m_scheduler(std::make_unique<Vorlix::Util::Scheduler<ProgressEngine>>(this, &ProgressEngine::updateValues, 0))
    , m_helper(helper)
{
    if (parent) {
        auto* dialog = new QProgressDialog(parent);
        m_dialog = dialog;
        m_cancelButton = new QPushButton(dialog);
        dialog->setCancelButton(m_cancelButton);
        dialog->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        dialog->setProperty("blockSpontaneousActivityFlag", true);
        for (QProgressBar* bar : dialog->findChildren<QProgressBar*>())
            bar->setTextVisible(false);
        // Cancelling only tells the reporter; the dialog stays until its record goes.
        // Made by the dialog with the string form, so only that form undoes it.
        disconnect(dialog, SIGNAL(canceled()), dialog, SLOT(cancel()));
        connect(dialog, &QProgressDialog::canceled, this, &ProgressEngine::cancel);
    }
    processText(progress);
    doAdd(progress, true);
    showIfFree();
}

ReportHelper::ProgressEngine::~ProgressEngine()
{
    if (m_dialog) {
        m_dialog->reset();
        m_dialog->hide();
        delete m_dialog;
    }
    if (knows(m_progress))
        doRemove(m_progress);
}

void ReportHelper::ProgressEngine::showIfFree()
{
    if (!m_dialog || m_dialog->isVisible())
        return;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == m_dialog || modal == m_dialog->parentWidget()) {
        m_dialog->setModal(true);
        m_dialog->show();
    }
}

void ReportHelper::ProgressEngine::processText(Report::Progress* progress)
{
    // The record must never point at strings of the requester, which may go first.
    auto const keep = [](Types::String const*& field, Types::String& own) {
        static_cast<QString&>(own) = textOf(field);
        field = &own;
    };
    keep(progress->label, m_label);
    keep(progress->title, m_title);
    keep(progress->cancelButtonText, m_cancelText);
}

void ReportHelper::ProgressEngine::changeRequested(Report::Progress* stored, Report::Progress* edited)
{
    showIfFree();
    m_total = edited->total;
    m_passed = edited->passed;
    processText(edited);
    m_scheduler->schedule();
    Report::Details::ProgressViewBase::changeRequested(stored, edited);
}

void ReportHelper::ProgressEngine::updateValues()
{
    if (!m_dialog)
        return;
    m_dialog->setLabelText(m_label);
    m_dialog->setWindowTitle(m_title);
    // The dialog's own setter drops the button for a null text.
    if (m_cancelButton)
        m_cancelButton->setText(m_cancelText);
    QSize const hint = m_dialog->sizeHint();
    m_dialog->setMinimumSize(hint);
    m_dialog->setMaximumSize(hint);
    m_dialog->setRange(0, m_total);
    m_dialog->setValue(m_passed);
}

void ReportHelper::ProgressEngine::cancel()
{
    auto chain = change(m_progress);
    chain->isCanceled = true;
}

void ReportHelper::ProgressEngine::removeRequested(Report::Progress* progress)
{
    Report::Details::ProgressViewBase::removeRequested(progress);
    m_helper.m_engines.remove(progress);
    deleteLater();
}
