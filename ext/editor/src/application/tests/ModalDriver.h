#pragma once
// Answers the modal windows a test runs into, one step each, from inside their modal loops.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

// Acts on the modal windows that come while it lives. The current step is offered the active modal window on every
// poll until it returns true; a box run again counts as a new window. A window that comes when no step is left, that
// no step finishes with in 10 s, or that stays 10 s after its step, is rejected and named in unexpected; a window
// its step left to end by itself (a progress dialog, slow on a loaded machine) may stay as long as its work takes.
class ModalDriver
{
public:
    using Step = std::function<bool(QWidget* modal)>;

    // Called by a step on the window it takes: the window is left to end by itself.
    static void leaveToEnd(QWidget* modal) { modal->setProperty("kwLeftToEnd", QVariant(true)); }

    explicit ModalDriver(std::deque<Step> steps)
        : m_steps(std::move(steps))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    bool done() const { return m_steps.empty(); }
    QStringList unexpected;

private:
    static int runOf(QWidget* modal)
    {
        if (!modal->property("kwWatched").toBool()) {
            modal->setProperty("kwWatched", QVariant(true));
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                QObject::connect(dialog, &QDialog::finished, dialog,
                    [dialog] { dialog->setProperty("kwRuns", dialog->property("kwRuns").toInt() + 1); });
            }
        }
        return modal->property("kwRuns").toInt();
    }

    void finishWith(QWidget* modal, int run)
    {
        m_last = modal;
        m_lastRun = run;
        m_lastLeftToEnd = modal->property("kwLeftToEnd").toBool();
        modal->setProperty("kwLeftToEnd", QVariant());
        m_clock.start();
    }

    void giveUp(QWidget* modal, int run, char const* why)
    {
        unexpected << QString::fromLatin1(modal->metaObject()->className()) + QLatin1String(why);
        finishWith(modal, run);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    }

    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        int const run = runOf(modal);
        if (modal == m_last && run == m_lastRun) {
            if (!m_lastLeftToEnd && m_clock.hasExpired(10000))
                giveUp(modal, run, " stayed");
            return;
        }
        if (modal != m_seen || run != m_seenRun) {
            m_seen = modal;
            m_seenRun = run;
            m_clock.start();
        }
        if (m_steps.empty()) {
            giveUp(modal, run, " came");
            return;
        }
        if (m_clock.hasExpired(10000)) {
            giveUp(modal, run, " was not answered");
            return;
        }
        if (m_steps.front()(modal)) {
            m_steps.pop_front();
            finishWith(modal, run);
        }
    }

    std::deque<Step> m_steps;
    QTimer m_timer;
    QPointer<QWidget> m_last;
    int m_lastRun = -1;
    bool m_lastLeftToEnd = false;
    QPointer<QWidget> m_seen;
    int m_seenRun = -1;
    QElapsedTimer m_clock;
};
