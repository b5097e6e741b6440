#pragma once

#include <Tracking/Tracker.h>

#include <QString>

#include <functional>

namespace Vorlix::Tracking::Fillers {

// "APP_LANGUAGE": the provider's text, read anew at every event; nothing without a provider.
class AppLanguageFiller : public IDataFiller
{
public:
    explicit AppLanguageFiller(std::function<QString()> provider = {});
    void appendParams(Params& params) override;

private:
    std::function<QString()> m_provider;
};

// "COUNTRY_NAME": the English name of the system locale's country.
class CountryNameFiller : public IDataFiller
{
public:
    void appendParams(Params& params) override;
};

} // namespace Vorlix::Tracking::Fillers
