#include "libApplication/ForwardingCustomizationManager.h"

#include <utility>

namespace Vorlix::App {

ForwardingCustomizationManager::ForwardingCustomizationManager(std::shared_ptr<ICustomizationManager> wrapped)
    : m_wrapped(std::move(wrapped))
{ }

ForwardingCustomizationManager::~ForwardingCustomizationManager() = default;

void ForwardingCustomizationManager::SetCurrentLocale(const std::string& locale)
{
    m_wrapped->SetCurrentLocale(locale);
}

void ForwardingCustomizationManager::UpdateControls(QObject* object)
{
    m_wrapped->UpdateControls(object);
}

std::shared_ptr<const ICustomizationReader> ForwardingCustomizationManager::GetReader() const
{
    return m_wrapped->GetReader();
}

#define VORLIX_FORWARD_QUERY(Type, Name)                                                                               \
    Type ForwardingCustomizationManager::Name() const                                                                  \
    {                                                                                                                  \
        return m_wrapped->Name();                                                                                      \
    }
VORLIX_CUSTOMIZATION_QUERIES(VORLIX_FORWARD_QUERY)
#undef VORLIX_FORWARD_QUERY

} // namespace Vorlix::App
