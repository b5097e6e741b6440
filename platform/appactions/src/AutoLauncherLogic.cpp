#include "appactions/AutoLauncherLogic.h"

#include <corebase/NotNull.h>
#include <libVQtUtil/AutoLauncher.h>

namespace Vorlix::App {

PriorityAutoLauncherLogic::PriorityAutoLauncherLogic(std::shared_ptr<Util::IAutoLauncher> launcher,
    AutoLauncherContext context, std::map<QString, int> productPriority)
    : m_launcher(NotNull<std::shared_ptr<Util::IAutoLauncher>>(std::move(launcher)).get())
    , m_context(std::move(context))
    , m_productPriority(std::move(productPriority))
{ }

PriorityAutoLauncherLogic::~PriorityAutoLauncherLogic() = default;

QString PriorityAutoLauncherLogic::OwnId() const
{
    return QString::fromStdString(m_context.product.GetAppID());
}

bool PriorityAutoLauncherLogic::AddToStartup()
{
    const QString ownProduct = QString::fromStdString(m_context.product.GetProductId());
    const auto own = m_productPriority.find(ownProduct);
    if (own != m_productPriority.end()) {
        for (const auto& [product, rank] : m_productPriority) {
            if (product == ownProduct || product == OwnId())
                continue;
            if (rank > own->second && m_launcher->IsInStartup(product))
                return false;
        }
        for (const auto& [product, rank] : m_productPriority) {
            if (product != ownProduct && product != OwnId() && rank < own->second && m_launcher->IsInStartup(product))
                m_launcher->RemoveFromStartup(product);
        }
    }
    return m_launcher->AddToStartup(OwnId(), QString::fromStdString(m_context.executable.string()), m_context.arguments);
}

bool PriorityAutoLauncherLogic::RemoveFromStartup()
{
    return m_launcher->RemoveFromStartup(OwnId());
}

bool PriorityAutoLauncherLogic::IsInStartup()
{
    return m_launcher->IsInStartup(OwnId());
}

} // namespace Vorlix::App
