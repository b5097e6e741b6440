#include "Workspace/NavigationPanel.h"

#include <QEvent>
#include <QLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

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
        // Every tab as wide as the column.
        button->setSizePolicy(QSizePolicy::Preferred, button->sizePolicy().verticalPolicy());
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
    fitLabels();
}

bool NavigationPanel::event(QEvent* event)
{
    bool const handled = QFrame::event(event);
    if (event->type() == QEvent::Polish) {
        m_givenMinimum = minimumWidth();
        fitLabels();
    }
    return handled;
}

void NavigationPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        fitLabels();
}

void NavigationPanel::fitLabels()
{
    // The window's layout may give the panel no more than the minimum it was given, which is narrower
    // than a label like "Transitions" in a tab.
    if (m_givenMinimum < 0)
        return;
    int widest = 0;
    for (QToolButton* button : m_buttons) {
        button->ensurePolished();
        widest = std::max(widest, button->sizeHint().width());
    }
    QMargins const margins = layout()->contentsMargins();
    setMinimumWidth(std::max(m_givenMinimum, widest + margins.left() + margins.right() + 2 * frameWidth()));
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
