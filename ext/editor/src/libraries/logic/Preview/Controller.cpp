#include "Preview/Controller.h"

#include "Animation/ItemTypes.h"
#include "Effect/Object.h"
#include "Import/Object.h"
#include "Media/FileTarget.h"
#include "Overlay/Preset.h"
#include "Preview/FileEngine.h"
#include "Preview/ItemEngine.h"
#include "Transition/Object.h"

#include <QTimer>

#include <algorithm>

namespace Preview {

template <class T>
Controller<T>::Controller()
    : PubSub::Agent("PreviewController")
    , m_context(std::make_unique<QObject>())
{
    this->ownerAdder().subscribeAll(this->objectTypeName());
}

template <class T> Controller<T>::~Controller()
{
    if (this->ownerAdder().isSubscribed(this->objectTypeName()))
        this->ownerAdder().unsubscribeAll(this->objectTypeName());
    m_context.reset();
    deleteRetired();
    auto const remaining = engines;
    engines.clear();
    for (auto const& entry : remaining)
        delete entry.second;
}

template <class T> typename Controller<T>::Engine* Controller<T>::engineOf(PreviewType const* record) const
{
    auto const found = engines.find(record);
    return found == engines.end() ? nullptr : found->second;
}

template <class T> void Controller<T>::addRequested(PreviewType* record)
{
    if (!record || engines.count(record))
        return;
    auto* engine = new Engine(*this);
    engines[record] = engine;
    engine->init(record);
}

template <class T> void Controller<T>::dropEngine(PreviewType const* record)
{
    auto const found = engines.find(record);
    if (found == engines.end())
        return;
    m_retired.push_back(found->second);
    engines.erase(found);
    if (m_context)
        QTimer::singleShot(0, m_context.get(), [this] { deleteRetired(); });
}

template <class T> void Controller<T>::deleteRetired()
{
    std::vector<Engine*> retired;
    retired.swap(m_retired);
    for (Engine* engine : retired)
        delete engine;
}

template class Controller<Effect::Object>;
template class Controller<Overlay::Preset>;
template class Controller<Transition::Object>;
template class Controller<Animation::TransformationEnvelope>;
template class Controller<Import::Object>;
template class Controller<Media::FileTarget>;

} // namespace Preview
