#include "Workspace/NavigationPanel.h"

#include "Workspace/NavigationButton.h"
#include "Workspace/NavigationPopup.h"

#include "ui_NavigationPanel.h"

#include "CatalogueLists.h"
#include "EditorCollection/Messages.h"
#include "Overlay/Preset.h"
#include "PubSub/Subscriber.h"

#include <QAction>
#include <QButtonGroup>
#include <QEvent>
#include <QResizeEvent>
#include <QStyle>

#include <typeinfo>

namespace {

// Room between two widgets of the strip.
constexpr int Spacing = 2;

QStringList configuredTabs()
{
    QStringList ids;
    for (std::string const& id : Configuration::buttonsIds)
        ids << QString::fromStdString(id);
    return ids;
}

void restyle(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

} // namespace

// A title the user saves as a preset is shown on the titles page, whatever kind of preset it is.
class NavigationPanel::TabSwitcher : public QObject,
                                     public PubSub::Subscriber<EditorCollection::LocateItemRequest<Overlay::Preset>>
{
public:
    explicit TabSwitcher(NavigationPanel* panel)
        : PubSub::Agent("NavigationPanel::TabSwitcher")
        , QObject(panel)
        , m_panel(panel)
    {
        subscribeAll(typeid(Overlay::Preset).name());
    }
    ~TabSwitcher() override { unsubscribeAll(typeid(Overlay::Preset).name()); }

    void notify(EditorCollection::LocateItemRequest<Overlay::Preset> const&) override { m_panel->clickButtonTitles(); }

private:
    NavigationPanel* m_panel;
};

NavigationPanel::NavigationPanel(QWidget* parent)
    : NavigationPanel(configuredTabs(), parent)
{ }

NavigationPanel::NavigationPanel(QStringList const& tabIds, QWidget* parent)
    : QFrame(parent)
    , m_ui(std::make_unique<Ui_NavigationPanel>())
{
    m_ui->setupUi(this);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);

    using Signal = void (NavigationPanel::*)();
    std::pair<char const*, Signal> const pages[]
        = {{"media", &NavigationPanel::gotoMedia}, {"effects", &NavigationPanel::gotoEffects},
            {"transitions", &NavigationPanel::gotoTransitions}, {"titles", &NavigationPanel::gotoTitles},
            {"callouts", &NavigationPanel::gotoCallouts}, {"stickers", &NavigationPanel::gotoStickers}};
    for (auto const& [id, signal] : pages) {
        auto* tab = qobject_cast<NavigationButton*>(findButton(QLatin1String(id)));
        if (!tab)
            continue;
        addTab(tab);
        connect(tab, &QAbstractButton::clicked, this, [this, signal = signal] {
            emit(this->*signal)();
            if (auto* button = qobject_cast<QAbstractButton*>(sender()))
                button->setChecked(true);
        });
    }

    // Tool tabs get their click handler from setToolActions.
    std::pair<char const*, ToolsetWidget::Tool> const tools[] = {{"panzoom", ToolsetWidget::PanZoomTool},
        {"highlightconceal", ToolsetWidget::HighlightConcealTool}, {"animation", ToolsetWidget::AnimationTool},
        {"chromakey", ToolsetWidget::ChromaKeyTool}, {"stabilize", ToolsetWidget::StabilizationTool}};
    for (auto const& [id, tool] : tools) {
        auto* tab = qobject_cast<NavigationButton*>(findButton(QLatin1String(id)));
        if (!tab)
            continue;
        addTab(tab);
        m_toolTabs.insert(tool, tab);
    }

    m_more = qobject_cast<NavigationButton*>(findButton(QStringLiteral("more")));
    if (m_more)
        connect(m_more, &QAbstractButton::clicked, this, &NavigationPanel::showMore);

    // Tabs the product leaves out stay hidden children, so the click slots still reach them.
    for (auto it = m_tabs.begin(); it != m_tabs.end();) {
        if (tabIds.contains((*it)->id(), Qt::CaseSensitive)) {
            ++it;
        } else {
            (*it)->setVisible(false);
            it = m_tabs.erase(it);
        }
    }
    for (auto id = tabIds.crbegin(); id != tabIds.crend(); ++id) {
        for (int i = 0; i < m_tabs.size(); ++i) {
            if (m_tabs.at(i)->id() == *id) {
                m_tabs.move(i, 0);
                break;
            }
        }
    }

    if (!m_tabs.isEmpty())
        m_tabs.front()->setChecked(true);
    updateNavigation(height());
    new TabSwitcher(this);
}

NavigationPanel::~NavigationPanel() = default;

void NavigationPanel::addTab(NavigationButton* tab)
{
    tab->setCheckable(true);
    m_group->addButton(tab, -1);
    m_tabs.append(tab);
    restyle(tab);
}

QAbstractButton* NavigationPanel::findButton(QString const& id) const
{
    for (NavigationButton* button : findChildren<NavigationButton*>()) {
        if (button->id() == id)
            return button;
    }
    return nullptr;
}

void NavigationPanel::updateNavigation(int height)
{
    if (m_tabs.isEmpty())
        return;
    int const tabCount = m_tabs.size();
    int const tabHeight = m_tabs.front()->height();
    // The most places of tabHeight with Spacing between them that fit: n * h + (n - 1) * s <= height.
    int fitting = (height + Spacing) / (tabHeight + Spacing);
    bool const overflow = fitting < tabCount;
    if (m_more)
        m_more->setVisible(overflow);
    if (overflow)
        --fitting;
    if (m_pinned && m_tabs.indexOf(m_pinned) >= fitting)
        --fitting;
    for (int i = 0; i < tabCount; ++i)
        m_tabs.at(i)->setVisible(i < fitting);
    if (m_pinned)
        m_pinned->setVisible(true);

    QList<QWidget*> strip;
    for (NavigationButton* tab : qAsConst(m_tabs))
        strip << tab;
    if (m_more)
        strip << m_more;
    int y = 0;
    for (QWidget* widget : qAsConst(strip)) {
        if (!widget->isVisible())
            continue;
        widget->move(0, y);
        y += widget->height() + Spacing;
    }
}

void NavigationPanel::addExclusiveButton(QAbstractButton* button)
{
    if (button)
        m_group->addButton(button, -1);
}

void NavigationPanel::setToolActions(QMap<ToolsetWidget::Tool, QAction*> const& actions)
{
    for (auto it = actions.cbegin(); it != actions.cend(); ++it) {
        QAction* action = it.value();
        if (!action)
            continue;
        if (NavigationButton* tab = m_toolTabs.value(it.key(), nullptr)) {
            connect(tab, &QAbstractButton::clicked, action, &QAction::trigger);
            connect(action, &QAction::triggered, tab, [tab] {
                if (!tab->isChecked())
                    tab->click();
            });
        } else {
            // An exclusive group keeps one button checked; only a pause in its exclusivity clears it.
            connect(action, &QAction::triggered, this, [this] {
                QAbstractButton* checked = m_group->checkedButton();
                if (!checked)
                    return;
                m_group->setExclusive(false);
                checked->setChecked(false);
                m_group->setExclusive(true);
            });
        }
    }
}

void NavigationPanel::click(QString const& id)
{
    if (QAbstractButton* button = findButton(id))
        button->click();
}

void NavigationPanel::clickButtonMedia()
{
    click(QStringLiteral("media"));
}

void NavigationPanel::clickButtonTransitions()
{
    click(QStringLiteral("transitions"));
}

void NavigationPanel::clickButtonTitles()
{
    click(QStringLiteral("titles"));
}

void NavigationPanel::clickButtonCallouts()
{
    click(QStringLiteral("callouts"));
}

void NavigationPanel::clickButtonStickers()
{
    click(QStringLiteral("stickers"));
}

void NavigationPanel::clickButtonEffects()
{
    click(QStringLiteral("effects"));
}

void NavigationPanel::showMore()
{
    if (!m_more)
        return;
    QList<NavigationButton*> hidden;
    for (NavigationButton* tab : qAsConst(m_tabs)) {
        if (!tab->isVisible())
            hidden << tab;
    }
    if (hidden.isEmpty())
        return;
    NavigationPopup popup;
    popup.setButtons(hidden);
    popup.execOn(m_more->mapToGlobal(QPoint(m_more->width(), 0)));
    if (NavigationButton* chosen = popup.selectedButton()) {
        m_pinned = chosen;
        updateNavigation(height());
        chosen->animateClick(100);
    }
    m_more->repaint();
}

void NavigationPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QFrame::changeEvent(event);
}

void NavigationPanel::resizeEvent(QResizeEvent* event)
{
    updateNavigation(event->size().height());
    QFrame::resizeEvent(event);
}

void NavigationPanel::showEvent(QShowEvent* event)
{
    updateNavigation(height());
    QFrame::showEvent(event);
}
