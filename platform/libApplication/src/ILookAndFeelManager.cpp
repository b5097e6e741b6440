#include "libApplication/ILookAndFeelManager.h"

#include "libApplication/ILookAndFeelObserver.h"

#include <algorithm>
#include <mutex>

namespace Vorlix::App {

class ILookAndFeelManager::Observers
{
public:
    std::mutex mutex;
    std::vector<ILookAndFeelObserver*> list;

    bool contains(ILookAndFeelObserver* observer)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return std::find(list.begin(), list.end(), observer) != list.end();
    }

    template <class Call> void notify(Call call)
    {
        std::vector<ILookAndFeelObserver*> snapshot;
        {
            std::lock_guard<std::mutex> lock(mutex);
            snapshot = list;
        }
        // One told earlier may have unregistered (and destroyed) a later one.
        for (ILookAndFeelObserver* observer : snapshot) {
            if (contains(observer))
                call(observer);
        }
    }
};

ILookAndFeelManager::ILookAndFeelManager()
    : m_observers(std::make_unique<Observers>())
{ }

ILookAndFeelManager::~ILookAndFeelManager() = default;

std::vector<std::string> ILookAndFeelManager::GetAvailableLocales() const
{
    return {GetLocale()};
}

void ILookAndFeelManager::RegisterObserver(ILookAndFeelObserver* observer)
{
    if (!observer)
        return;
    std::lock_guard<std::mutex> lock(m_observers->mutex);
    auto& list = m_observers->list;
    if (std::find(list.begin(), list.end(), observer) == list.end())
        list.push_back(observer);
}

void ILookAndFeelManager::UnregisterObserver(ILookAndFeelObserver* observer)
{
    std::lock_guard<std::mutex> lock(m_observers->mutex);
    auto& list = m_observers->list;
    list.erase(std::remove(list.begin(), list.end(), observer), list.end());
}

void ILookAndFeelManager::NotifyLocaleChanged(const std::string& locale)
{
    m_observers->notify([&](ILookAndFeelObserver* observer) { observer->OnLocaleChanged(locale); });
}

void ILookAndFeelManager::NotifyThemeChanged(const std::string& theme)
{
    m_observers->notify([&](ILookAndFeelObserver* observer) { observer->OnThemeChanged(theme); });
}

} // namespace Vorlix::App
