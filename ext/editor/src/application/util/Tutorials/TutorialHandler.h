#pragma once

#include "util/Tutorials/TutorialConditions.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPoint>
#include <QTime>

class CompositionProvider;
class QWidget;
class QWindow;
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
    // Gives a click that closed a page to the widget of the window under it.
    void passClickOn(QPoint pressedAt, QPoint releasedAt, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void holdPlayer();
    // The page shown now, if any.
    TutorialWidget* shownPage() const;
    // Whether the window is a native window of its own inside the main window (the player's video
    // window), which lies over the page and takes its clicks.
    bool isForeignWindowInside(QWindow const* window) const;

    QWidget* m_window;
    QMap<TutorialConditions::Tutorial, TutorialWidget*> m_pages;
    QList<TutorialConditions::Tutorial> m_statistics;
    QTime m_shownAt;
    int m_closeTrigger = 0;
    // Where a press on a page (not on its own controls) began, in global coordinates; none when the
    // release that comes does not end a click on the page.
    QPoint m_pressedAt;
    bool m_pressed = false;
    TutorialConditions* m_conditions;
    CompositionProvider* m_provider;
    QObject* m_pictureClicks = nullptr;
};
