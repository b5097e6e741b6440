#include "Workspace/NavigationPopup.h"

#include "Workspace/NavigationButton.h"

#include "ui_NavigationPopup.h"

#include <libVQtUtil/WidgetTweaks.h>

#include <QEvent>
#include <QIcon>
#include <QListWidgetItem>
#include <QStyle>
#include <QTimer>

NavigationPopup::NavigationPopup(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui_NavigationPopup>())
{
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    m_ui->setupUi(this);
    Vorlix::Util::RemoveMacFocusBorder(m_ui->navigationList);
    // The icon size comes from the style sheet, which sets it when the dialog is polished.
    style()->unpolish(this);
    style()->polish(this);
    m_ui->navigationList->setIconSize(QSize(m_iconWidth, m_iconHeight));
}

NavigationPopup::~NavigationPopup() = default;

void NavigationPopup::setButtons(QList<NavigationButton*> const& buttons)
{
    QListWidget* list = m_ui->navigationList;
    for (NavigationButton* button : buttons) {
        auto* row = new QListWidgetItem(QIcon(button->thumbnail()), button->name(), list);
        m_rows.insert(row, button);
    }
    list->setMinimumWidth(list->sizeHintForColumn(0));
    list->setMinimumHeight(list->sizeHintForRow(0) * list->count());
}

int NavigationPopup::execOn(QPoint const& position)
{
    adjustSize();
    show();
    move(position);
    return exec();
}

void NavigationPopup::select(QListWidgetItem* item)
{
    m_selected = m_rows.value(item, nullptr);
    accept();
}

void NavigationPopup::retranslate()
{
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        it.key()->setText(it.value()->name());
    adjustSize();
}

void NavigationPopup::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The panel renames its tabs on the same change; read the names once it has.
    if (event->type() == QEvent::LanguageChange)
        QTimer::singleShot(0, this, &NavigationPopup::retranslate);
}
