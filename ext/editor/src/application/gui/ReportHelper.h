#pragma once

#include <QObject>

class QWidget;

// Presents progress of background work and the infos, warnings and errors of the controllers. Not
// built yet: it only knows whether an automated test runs.
class ReportHelper : public QObject
{
    Q_OBJECT
public:
    explicit ReportHelper(QWidget* parent);
    ~ReportHelper() override;

    void setAutotestMode(bool on) { m_autotest = on; }
    bool isAutotestMode() const { return m_autotest; }

private:
    bool m_autotest = false;
};
