#pragma once

#include "libTWApp/IStatisticsManager.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

namespace Vorlix::Tarnwell::Tracking {

// Counts how often each registered widget is shown, by object name. Nothing leaves the program.
class StatisticsManager : public QObject, public IStatisticsManager
{
    Q_OBJECT
public:
    explicit StatisticsManager(QObject* parent = nullptr);
    ~StatisticsManager() override;

    void RegisterWidget(QWidget* widget) override;

    // The registered widgets that still exist.
    std::vector<QWidget*> GetWidgets() const;
    int GetShowCount(QString const& objectName) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QPointer<QWidget>> m_widgets;
    QHash<QString, int> m_showCounts;
};

} // namespace Vorlix::Tarnwell::Tracking
