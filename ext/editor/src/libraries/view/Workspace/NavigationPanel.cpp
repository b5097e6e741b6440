#include "Workspace/NavigationPanel.h"

#include <QEvent>
#include <QToolButton>
#include <QVBoxLayout>

NavigationPanel::NavigationPanel(QWidget* parent)
    : QFrame(parent)
{
    m_group.setExclusive(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    using Signal = void (NavigationPanel::*)();
    const std::pair<char const*, Signal> buttons[] = {{"mediaButton", &NavigationPanel::gotoMedia},
        {"transitionsButton", &NavigationPanel::gotoTransitions}, {"titlesButton", &NavigationPanel::gotoTitles},
        {"calloutsButton", &NavigationPanel::gotoCallouts}, {"stickersButton", &NavigationPanel::gotoStickers},
        {"effectsButton", &NavigationPanel::gotoEffects}};
    for (auto const& [name, signal] : buttons) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setMinimumWidth(56);
        m_group.addButton(button);
        layout->addWidget(button);
        connect(button, &QToolButton::clicked, this, signal);
        m_buttons.append(button);
    }
    m_buttons.front()->setChecked(true);
    layout->addStretch(1);
    retranslate();
}

NavigationPanel::~NavigationPanel() = default;

void NavigationPanel::retranslate()
{
    const char* const texts[] = {"Media", "Transitions", "Titles", "Callouts", "Stickers", "Effects"};
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setText(tr(texts[i]));
}

void NavigationPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}

void NavigationPanel::addExclusiveButton(QAbstractButton* button)
{
    if (button && button->isCheckable())
        m_group.addButton(button);
}

void NavigationPanel::clickButtonTitles()
{
    m_buttons.at(2)->click();
}
