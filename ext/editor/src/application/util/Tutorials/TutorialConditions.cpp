#include "util/Tutorials/TutorialConditions.h"

#include "Settings.h"

#include <QMetaEnum>

TutorialConditions::TutorialConditions(QObject* parent)
    : PubSub::Agent("TutorialConditions")
    , QObject(parent)
{
    qRegisterMetaType<TutorialConditions::Tutorial>();
    qRegisterMetaType<TutorialConditions::Tutorial>("Tutorial");
    subscribe(AppEvents::globalObject());
}

TutorialConditions::~TutorialConditions()
{
    unsubscribe(AppEvents::globalObject());
}

void TutorialConditions::notify(AppEvents::AppEventNotification const& message)
{
    switch (message.event) {
    case AppEvents::MainWindowStarted:
        if (!m_slideshowOpen && !m_projectLoaded && !m_projectRestored && !m_filmMakerOpen)
            showTutorial(EditorStarted);
        break;
    case AppEvents::TimelineClipsAdded:
        if (!m_slideshowOpen && !m_projectLoaded && !m_projectRestored)
            showTutorial(ClipsAvailable);
        break;
    case AppEvents::SlideshowWizardOpening:
        m_slideshowOpen = true;
        break;
    case AppEvents::SlideshowWizardBuilt:
        showTutorial(TitlesPage);
        break;
    case AppEvents::SlideshowWizardClosed:
        m_slideshowOpen = false;
        break;
    case AppEvents::FilmMakerOpening:
        m_filmMakerOpen = true;
        break;
    case AppEvents::FilmMakerAccepted:
        m_filmMakerOpen = false;
        break;
    case AppEvents::ProjectLoadStarting:
        m_projectLoaded = true;
        break;
    case AppEvents::AutosaveQuestionAnswered:
        m_projectRestored = true;
        break;
    case AppEvents::EffectsPageShown:
        showTutorial(EffectsPage);
        break;
    case AppEvents::TransitionsPageShown:
        showTutorial(TransitionsPage);
        break;
    case AppEvents::TitlesPageShown:
        showTutorial(TitlesPage);
        break;
    case AppEvents::CalloutsPageShown:
        showTutorial(CalloutsPage);
        break;
    case AppEvents::StickersPageShown:
        showTutorial(StickersPage);
        break;
    default:
        break;
    }
}

void TutorialConditions::showTutorial(Tutorial tutorial)
{
    if (isTutorialAchieved(tutorial))
        return;
    emit happened(tutorial);
    achieveTutorial(tutorial, true);
}

bool TutorialConditions::isTutorialAchieved(Tutorial tutorial)
{
    return Settings::achievedTutorials().contains(QString::fromLatin1(typeToString(tutorial)));
}

void TutorialConditions::achieveTutorial(Tutorial tutorial, bool achieved)
{
    QStringList list = Settings::achievedTutorials();
    // An emptied list may read back as one empty entry.
    list.removeAll(QString());
    QString const key = QString::fromLatin1(typeToString(tutorial));
    if (achieved) {
        if (!list.contains(key))
            list << key;
    } else {
        list.removeAll(key);
    }
    Settings::setAchievedTutorials(list);
}

void TutorialConditions::achieveAllTutorials(bool achieved)
{
    QStringList list;
    if (achieved) {
        QMetaEnum const keys = QMetaEnum::fromType<Tutorial>();
        for (int i = 0; i < keys.keyCount(); ++i)
            list << QString::fromLatin1(keys.key(i));
    }
    Settings::setAchievedTutorials(list);
}

char const* TutorialConditions::typeToString(Tutorial tutorial)
{
    char const* key = QMetaEnum::fromType<Tutorial>().valueToKey(tutorial);
    return key ? key : "";
}
