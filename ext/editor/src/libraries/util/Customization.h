#pragma once

#include <QString>

class QWidget;

// Names, the support address and links of the current product edition.
namespace Customization {

QString organizationName();
QString productName();
QString productNameLocalized();
QString productFullName();
QString productFullNameLocalized();
// The application title for the current interface locale, read once per locale.
QString applicationName();
// A "mailto:" link.
QString supportMailLink();
// The support address without "mailto:".
QString supportMail();
QString homepageYoutubeLocalized();
// Lets the edition adjust the controls of widget.
void apply(QWidget* widget);

} // namespace Customization
