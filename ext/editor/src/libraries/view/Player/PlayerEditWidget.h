#pragma once

#include "Player/AbstractPlayerHelper.h"

#include <QFrame>
#include <QMap>
#include <QPointer>
#include <QSet>

#include <memory>

class AbstractPlayerPanel;
class ExclusiveService;
class SceneHelper;
class Ui_PlayerEditWidget;

namespace Playback {
class Object;
}
namespace Timeline {
class Clip;
class Object;
} // namespace Timeline

// The strip above the player that shows the controls of whoever holds the player: one of its own
// panels (overlays, picture in picture) or a page's registered client. Hidden while nobody does.
class PlayerEditWidget : public QFrame, public AbstractPlayerHelper
{
    Q_OBJECT
public:
    explicit PlayerEditWidget(QWidget* parent = nullptr);
    ~PlayerEditWidget() override;

    void registerClient(ExclusiveClient* client, QWidget* widget) override;

    void setTimeline(Timeline::Object const* timeline);
    void setPlayback(Playback::Object const* playback);
    void setSceneHelper(SceneHelper* helper);
    // Opens the clip in the first panel that accepts it; nothing when none does.
    void edit(Timeline::Clip const* clip);

    // The clip handed to edit() last, whether a panel took it or not.
    Timeline::Clip const* requestedClip() const { return m_requested; }
    ExclusiveService* playerService() const { return m_playerService; }
    QSet<AbstractPlayerPanel*> const& panels() const { return m_panels; }

signals:
    void editStarted();
    void editRestarted();
    void editFinished();
    void undoRequested();

public slots:
    void onPlayerClientChanged(QObject* client);

private:
    std::unique_ptr<Ui_PlayerEditWidget> m_form;
    ExclusiveService* m_playerService;
    // Guarded: a page may delete its widget first.
    QMap<ExclusiveClient*, QPointer<QWidget>> m_clientWidgets;
    QSet<AbstractPlayerPanel*> m_panels;
    Timeline::Clip const* m_requested = nullptr;
};
