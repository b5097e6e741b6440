#include "Module/Common/UI/Settings/SocialTabWidget.h"

#include <libTWUserSettings/SocialSettings.h>

namespace Vorlix::Tarnwell::UI {

// The page's form builds nothing.
struct SocialTabWidget::UI
{
};

SocialTabWidget::SocialTabWidget(QWidget* parent)
    : VFrame(parent)
    , m_ui(std::make_unique<UI>())
{ }

SocialTabWidget::~SocialTabWidget() = default;

void SocialTabWidget::SetSocialSettings(std::shared_ptr<SocialSettings> const& settings)
{
    m_social = settings;
}

} // namespace Vorlix::Tarnwell::UI
