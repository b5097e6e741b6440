#include "Tools/CensorControlEditor.h"

#include "ui_CensorControlPanel.h"
#include "ui_CensorPlayerPanel.h"

#include "Editor/Object.h"
#include "Player/AbstractPlayerHelper.h"
#include "SceneTools/ConcealEditor.h"
#include "SceneTools/HighlightEditor.h"
#include "SceneTools/NativeAudioFiltrator.h"

#include <libVQtUtil/ExclusiveService.h>

#include <QAction>
#include <QActionGroup>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>

namespace {

// The bar over the player with which a mask editor adds and deletes its frames.
class RemoteTool : public QWidget
{
public:
    RemoteTool()
        : m_ui(std::make_unique<Ui_CensorPlayerPanel>())
    {
        m_ui->setupUi(this);
    }

    void retranslate() { m_ui->retranslateUi(this); }

    QPushButton* addButton() const { return m_ui->addButton; }
    QPushButton* removeButton() const { return m_ui->removeButton; }

private:
    std::unique_ptr<Ui_CensorPlayerPanel> m_ui;
};

} // namespace

CensorControlEditor::CensorControlEditor(QWidget* parent)
    : AbstractTimelineTool(parent, NativeAudioFiltrator(), OnActivity)
    , m_ui(std::make_unique<Ui_CensorControlPanel>())
{
    m_ui->setupUi(this);
    m_ui->modesStacked->takePages();
    m_ui->panelStacked->takePages();
    m_idleAction = new QAction(this);
    m_group = new QActionGroup(this);
    m_concealClient = new ExclusiveClient(nullptr, this);
    m_highlightClient = new ExclusiveClient(nullptr, this);

    ConcealEditor* conceal = m_ui->concealPage;
    HighlightEditor* highlight = m_ui->highlightPage;
    conceal->setupModesUi(m_ui->concealModesPage);
    highlight->setupModesUi(m_ui->highlightModesPage);
    for (AbstractSceneTool* tool : sceneTools()) {
        connect(tool, &ToolPanel::stateChanged, this, &ToolPanel::stateChanged);
        connect(tool, &ToolPanel::completed, this, [this] {
            if (!m_switchingMode)
                emit completed();
        });
    }
    connect(m_ui->typeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &CensorControlEditor::onModeChanged);

    m_idleAction->setCheckable(true);
    m_idleAction->setChecked(true);
    m_group->setExclusive(true);
    m_group->addAction(m_idleAction);
    m_group->addAction(conceal->activityAction());
    m_group->addAction(highlight->activityAction());

    // The previous record lives only during the emission: compared at once, acted on later.
    for (AbstractSceneTool* tool : sceneTools())
        connect(tool, &AbstractSceneTool::editorChanged, this, &CensorControlEditor::onMaskEditorChanged,
            Qt::DirectConnection);
    connect(activityAction(), &QAction::toggled, this, &CensorControlEditor::onActivityToggled);
    connect(m_ui->applyButton, &QPushButton::clicked, this, [this] {
        m_ui->concealPage->doneApply();
        m_ui->highlightPage->doneApply();
        doneApply();
    });
}

CensorControlEditor::~CensorControlEditor()
{
    // The mask editors go before this part of the panel does: nothing they report on the way may
    // reach it.
    for (AbstractSceneTool* tool : sceneTools())
        disconnect(tool, nullptr, this, nullptr);
    disconnect(activityAction(), nullptr, this, nullptr);
    delete m_concealClient;
    delete m_highlightClient;
    for (QPointer<QWidget> const& remote : qAsConst(m_remoteTools))
        delete remote.data();
    delete m_ui->concealPage;
    delete m_ui->highlightPage;
}

QList<AbstractSceneTool*> CensorControlEditor::sceneTools() const
{
    return {m_ui->concealPage, m_ui->highlightPage};
}

ConcealEditor* CensorControlEditor::concealEditor() const
{
    return m_ui->concealPage;
}

HighlightEditor* CensorControlEditor::highlightEditor() const
{
    return m_ui->highlightPage;
}

int CensorControlEditor::mode() const
{
    return m_ui->typeCombo->currentIndex();
}

bool CensorControlEditor::isApplied() const
{
    return m_ui->concealPage->isApplied() || m_ui->highlightPage->isApplied();
}

bool CensorControlEditor::canAccept(ClipSet const& clips) const
{
    return m_ui->concealPage->canAccept(clips) || m_ui->highlightPage->canAccept(clips);
}

void CensorControlEditor::clear()
{
    m_ui->concealPage->clear();
    m_ui->highlightPage->clear();
}

void CensorControlEditor::retranslate()
{
    {
        QSignalBlocker const blocker(m_ui->typeCombo);
        int const index = m_ui->typeCombo->currentIndex();
        m_ui->retranslateUi(this);
        m_ui->typeCombo->adjustSize();
        m_ui->typeCombo->setCurrentIndex(index);
    }
    m_ui->concealPage->retranslate();
    m_ui->highlightPage->retranslate();
    emit retranslateNeeded();
}

void CensorControlEditor::setPlayerHelper(AbstractPlayerHelper* helper)
{
    struct Binding
    {
        AbstractMaskEditor* editor;
        ExclusiveClient* client;
        char const* event;
    };
    for (Binding const& binding : {Binding {m_ui->concealPage, m_concealClient, "NEW_CONCEAL_ADD_CLICKED"},
             Binding {m_ui->highlightPage, m_highlightClient, "NEW_HIGHLIGHT_ADD_CLICKED"}}) {
        auto* remote = new RemoteTool;
        m_remoteTools << remote;
        remote->addButton()->setProperty("statisticsEvent", QString::fromLatin1(binding.event));
        connect(this, &CensorControlEditor::retranslateNeeded, remote, &RemoteTool::retranslate);
        connect(remote->addButton(), &QPushButton::clicked, binding.editor, &AbstractMaskEditor::addNewFrame);
        connect(remote->removeButton(), &QPushButton::clicked, binding.editor, &AbstractMaskEditor::removeSelected);
        connect(binding.editor, &AbstractMaskEditor::canAdd, remote->addButton(), &QPushButton::setEnabled);
        connect(binding.editor, &AbstractMaskEditor::canRemove, remote->removeButton(), &QPushButton::setEnabled);
        if (helper)
            helper->registerClient(binding.client, remote);
    }
}

void CensorControlEditor::onModeChanged(int index)
{
    QScopedValueRollback<bool> const switching(m_switchingMode, true);
    bool const active = activityAction()->isChecked();
    if (index == 1) {
        if (active) {
            m_ui->highlightPage->activityAction()->setChecked(true);
            m_highlightClient->use();
        }
        m_ui->panelStacked->setCurrentWidget(m_ui->highlightPage);
        m_ui->modesStacked->setCurrentWidget(m_ui->highlightModesPage);
    } else if (index == 0) {
        if (active) {
            m_ui->concealPage->activityAction()->setChecked(true);
            m_concealClient->use();
        }
        m_ui->panelStacked->setCurrentWidget(m_ui->concealPage);
        m_ui->modesStacked->setCurrentWidget(m_ui->concealModesPage);
    }
    adjustSize();
}

void CensorControlEditor::chooseMode()
{
    bool const conceal = m_ui->concealPage->isApplied();
    bool const highlight = m_ui->highlightPage->isApplied();
    int const current = m_ui->typeCombo->currentIndex();
    int const chosen = conceal && !highlight ? 0 : highlight && !conceal ? 1 : current;
    m_ui->typeCombo->setCurrentIndex(chosen);
    if (chosen == current)
        onModeChanged(current);
}

void CensorControlEditor::onActivityToggled(bool on)
{
    if (on) {
        chooseMode();
        return;
    }
    m_idleAction->setChecked(true);
    m_concealClient->finalize();
    m_highlightClient->finalize();
}

void CensorControlEditor::onMaskEditorChanged(Editor::Object const* current, Editor::Object const* previous)
{
    if (!current || !previous || current->clips == previous->clips)
        return;
    QTimer::singleShot(0, this, &CensorControlEditor::chooseMode);
}
