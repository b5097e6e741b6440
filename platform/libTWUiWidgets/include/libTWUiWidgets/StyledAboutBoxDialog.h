#pragma once

#include <QDialog>
#include <QString>

class QLabel;

namespace Vorlix::Tarnwell::UI {

// The about box: the product's name and a link to its home page, closed with OK.
class StyledAboutBoxDialog : public QDialog
{
    Q_OBJECT
public:
    StyledAboutBoxDialog(QString const& productName, QString const& homePageUrl, QWidget* parent = nullptr);
    ~StyledAboutBoxDialog() override;

    QString GetProductName() const;
    QString GetHomePageUrl() const;

private:
    QLabel* m_name;
    QLabel* m_link;
    QString m_url;
};

} // namespace Vorlix::Tarnwell::UI
