#pragma once

#include "util/Tutorials/TutorialConditions.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QTime>

class CompositionProvider;
class QWidget;
class TutorialWidget;

// Shows the one-time tutorial pages over the main window, tells the editor while one is visible,
// holds the player on the picture it shows meanwhile and reports how the first pages were closed.
class TutorialHandler : public QObject
{
    Q_OBJECT
public:
    explicit TutorialHandler(QWidget* parent);
    ~TutorialHandler() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPage(TutorialConditions::Tutorial tutorial);
    void holdPlayer();

    QWidget* m_window;
    QMap<TutorialConditions::Tutorial, TutorialWidget*> m_pages;
    QList<TutorialConditions::Tutorial> m_statistics;
    QTime m_shownAt;
    int m_closeTrigger = 0;
    TutorialConditions* m_conditions;
    CompositionProvider* m_provider;
};
