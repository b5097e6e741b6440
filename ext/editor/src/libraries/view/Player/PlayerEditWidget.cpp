#include "Player/PlayerEditWidget.h"

#include "ui_PlayerEditWidget.h"

#include "Player/AbstractPlayerPanel.h"

#include "EditPlaybackTracker.h"
#include "Editor/Object.h"
#include "ModelEditor.h"
#include "PlayerEditor.h"
#include "SceneEditor.h"
#include "Timeline/Object.h"

#include <libVQtUtil/ExclusiveService.h>

namespace {

// The page of the stack that holds the widget, or null.
QWidget* pageOf(QStackedWidget const* stack, QWidget* widget)
{
    for (QWidget* at = widget; at; at = at->parentWidget()) {
        if (stack->indexOf(at) >= 0)
            return at;
    }
    return nullptr;
}

} // namespace

PlayerEditWidget::PlayerEditWidget(QWidget* parent)
    : QFrame(parent)
    , m_form(std::make_unique<Ui_PlayerEditWidget>())
{
    m_form->setupUi(this);
    m_form->panelStackedWidget->takePages();
    m_playerService = new ExclusiveService(this);
    m_panels << m_form->overlayPresetEditor << m_form->pipEditor;
    for (AbstractPlayerPanel* panel : qAsConst(m_panels)) {
        registerClient(panel->playerEditor().playerClient(), panel);
        connect(panel, &AbstractPlayerPanel::undoRequested, this, &PlayerEditWidget::undoRequested);
        connect(panel, &AbstractPlayerPanel::editStarted, this, &PlayerEditWidget::editStarted);
        connect(panel, &AbstractPlayerPanel::editRestarted, this, &PlayerEditWidget::editRestarted);
        connect(panel, &AbstractPlayerPanel::editFinished, this, &PlayerEditWidget::editFinished);
    }
    connect(m_playerService, &ExclusiveService::clientChanged, this, &PlayerEditWidget::onPlayerClientChanged);
    hide();
}

PlayerEditWidget::~PlayerEditWidget()
{
    // The panels and the service go with the frame's children, after the members.
    disconnect(m_playerService, nullptr, this, nullptr);
    for (ExclusiveClient* client : m_clientWidgets.keys())
        disconnect(client, &QObject::destroyed, this, nullptr);
}

void PlayerEditWidget::registerClient(ExclusiveClient* client, QWidget* widget)
{
    if (!client)
        return;
    client->setService(m_playerService);
    if (!m_clientWidgets.contains(client))
        connect(client, &QObject::destroyed, this, [this, client] { m_clientWidgets.remove(client); });
    m_clientWidgets[client] = widget;
    // The form's panels keep the pages the style sheet knows them by; other widgets get pages of their own.
    if (widget && !pageOf(m_form->panelStackedWidget, widget))
        m_form->panelStackedWidget->addWidget(widget);
}

void PlayerEditWidget::setTimeline(Timeline::Object const* timeline)
{
    for (AbstractPlayerPanel* panel : qAsConst(m_panels)) {
        if (panel->editor()->timeline != timeline) {
            auto chain = panel->modelEditor().change(panel->editor());
            chain->timeline = timeline;
        }
        panel->sceneEditor().setVideo(timeline);
    }
}

void PlayerEditWidget::setPlayback(Playback::Object const* playback)
{
    for (AbstractPlayerPanel* panel : qAsConst(m_panels))
        panel->playbackTracker().setPlayback(playback);
}

void PlayerEditWidget::setSceneHelper(SceneHelper* helper)
{
    for (AbstractPlayerPanel* panel : qAsConst(m_panels))
        panel->sceneEditor().setSceneHelper(helper);
}

void PlayerEditWidget::edit(Timeline::Clip const* clip)
{
    m_requested = clip;
    for (AbstractPlayerPanel* panel : qAsConst(m_panels)) {
        if (panel->canAccept(clip)) {
            panel->edit(clip);
            return;
        }
    }
}

void PlayerEditWidget::onPlayerClientChanged(QObject* client)
{
    auto const found = m_clientWidgets.constFind(qobject_cast<ExclusiveClient*>(client));
    QWidget* page = found != m_clientWidgets.constEnd() && found.value()
        ? pageOf(m_form->panelStackedWidget, found.value())
        : nullptr;
    if (!page) {
        hide();
        return;
    }
    m_form->panelStackedWidget->setCurrentWidget(page);
    show();
}
