#pragma once

#include <QDialog>
#include <QList>
#include <QMap>

#include <memory>

class NavigationButton;
class QListWidgetItem;
class Ui_NavigationPopup;

// The list of the navigation tabs that do not fit the strip, opened under the "more" button. A click on
// a row selects its tab and closes the list; a click outside closes it with no selection.
class NavigationPopup : public QDialog
{
    Q_OBJECT
    // Size of the row icons, from the style sheet.
    Q_PROPERTY(int iconWidth READ iconWidth WRITE setIconWidth)
    Q_PROPERTY(int iconHeight READ iconHeight WRITE setIconHeight)

public:
    explicit NavigationPopup(QWidget* parent = nullptr);
    ~NavigationPopup() override;

    void setButtons(QList<NavigationButton*> const& buttons);
    // Opens the list with its top-left corner at the global position and waits until it closes.
    int execOn(QPoint const& position);
    // The tab chosen from the list, none before a choice.
    NavigationButton* selectedButton() const { return m_selected; }

    int iconWidth() const { return m_iconWidth; }
    void setIconWidth(int width) { m_iconWidth = width; }
    int iconHeight() const { return m_iconHeight; }
    void setIconHeight(int height) { m_iconHeight = height; }

public slots:
    void select(QListWidgetItem* item);
    void retranslate();

protected:
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<Ui_NavigationPopup> m_ui;
    QMap<QListWidgetItem*, NavigationButton*> m_rows;
    NavigationButton* m_selected = nullptr;
    int m_iconWidth = 10;
    int m_iconHeight = 10;
};
