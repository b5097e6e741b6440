#pragma once

#include "PubSub/Subscriber.h"
#include "Report/Messages.h"
#include "Report/ProgressViewBase.h"

#include <QMap>
#include <QObject>

class QProgressDialog;
class QWidget;

// Presents every progress record of the controllers as a cancellable progress dialog and their
// infos, warnings and errors as alerts. In automated test runs it shows nothing.
class ReportHelper : public QObject,
                     public Report::Details::ProgressViewBase,
                     public PubSub::Subscriber<Report::Info, Report::Warning, Report::Error>
{
    Q_OBJECT
public:
    class ProgressEngine;

    explicit ReportHelper(QWidget* widget);
    ~ReportHelper() override;

    void setAutotestMode(bool on) { m_autotest = on; }
    bool isAutotestMode() const { return m_autotest; }

    void notify(Report::Info const& message) override;
    void notify(Report::Warning const& message) override;
    void notify(Report::Error const& message) override;

    // The dialog presenting a record, if any.
    QProgressDialog* dialogOf(Report::Progress const* progress) const;

protected:
    void addRequested(Report::Progress* progress) override;

private:
    friend class ProgressEngine;
    void alert(Types::String const* title, Types::String const* text) const;

    QWidget* m_widget;
    QMap<Report::Progress const*, ProgressEngine*> m_engines;
    bool m_autotest = false;
};
