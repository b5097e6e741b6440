#pragma once

#include "AppEvents/Messages.h"
#include "PubSub/Subscriber.h"

#include <QObject>

// Decides when a tutorial is due and remembers, per user, which tutorials were shown.
class TutorialConditions : public QObject, public PubSub::Subscriber<AppEvents::AppEventNotification>
{
    Q_OBJECT
public:
    // The keys are stored in the settings.
    enum Tutorial : int {
        EditorStarted = 0,
        ClipsAvailable = 1,
        EffectsPage = 2,
        TransitionsPage = 3,
        TitlesPage = 4,
        CalloutsPage = 5,
        StickersPage = 6
    };
    Q_ENUM(Tutorial)

    explicit TutorialConditions(QObject* parent = nullptr);
    ~TutorialConditions() override;

    void notify(AppEvents::AppEventNotification const& message) override;
    // Emits happened() unless the tutorial was already shown, and marks it as shown.
    void showTutorial(Tutorial tutorial);

    static bool isTutorialAchieved(Tutorial tutorial);
    static void achieveTutorial(Tutorial tutorial, bool achieved);
    static void achieveAllTutorials(bool achieved);
    static char const* typeToString(Tutorial tutorial);

signals:
    void happened(TutorialConditions::Tutorial tutorial);

private:
    bool m_slideshowOpen = false;
    bool m_projectLoaded = false;
    bool m_projectRestored = false;
    bool m_filmMakerOpen = false;
};
