#include "Statistics/Fillers.h"

#include <QLocale>

#include <utility>

namespace Vorlix::Tracking::Fillers {

AppLanguageFiller::AppLanguageFiller(std::function<QString()> provider)
    : m_provider(std::move(provider))
{ }

void AppLanguageFiller::appendParams(Params& params)
{
    if (m_provider)
        params["APP_LANGUAGE"] = m_provider().toStdString();
}

void CountryNameFiller::appendParams(Params& params)
{
    params["COUNTRY_NAME"] = QLocale::countryToString(QLocale::system().country()).toStdString();
}

} // namespace Vorlix::Tracking::Fillers
