#include "libVQtUtil/Dock.h"

#include <utility>

namespace Vorlix::Util {

Dock& Dock::GetInstance()
{
    static Dock dock;
    return dock;
}

void Dock::SetOnDockClickedCallback(std::function<void()> callback)
{
    m_onClicked = std::move(callback);
}

} // namespace Vorlix::Util
