#pragma once

#include "Preview/View.h"

#include <QObject>

#include <map>
#include <memory>
#include <vector>

namespace Import {
class Object;
}
namespace Media {
class FileTarget;
}

namespace Preview {

template <class T> class Controller;
template <class T> class ItemEngine;
template <class T> class FileEngine;

// Catalogue items are previewed over sample files; import content and file targets over their own file.
template <class T> struct EngineFor
{
    using type = ItemEngine<T>;
};
template <> struct EngineFor<Import::Object>
{
    using type = FileEngine<Import::Object>;
};
template <> struct EngineFor<Media::FileTarget>
{
    using type = FileEngine<Media::FileTarget>;
};

// Takes every preview record of its item type and hands it to an engine of its own.
template <class T> class Controller : public Preview::View<T>
{
public:
    using PreviewType = Preview::Object<T>;
    using Engine = typename EngineFor<T>::type;

    Controller();
    ~Controller() override;

    Engine* engineOf(PreviewType const* record) const;
    std::size_t engineCount() const { return engines.size(); }

    // Leaves the table at once; freed on the next pass, since the engine is still inside its own hook.
    void dropEngine(PreviewType const* record);

protected:
    void addRequested(PreviewType* record) override;
    void changeRequested(PreviewType*, PreviewType*) override { }
    void removeRequested(PreviewType*) override { }

private:
    void deleteRetired();

    std::map<PreviewType const*, Engine*> engines;
    std::vector<Engine*> m_retired;
    std::unique_ptr<QObject> m_context;
};

extern template class Controller<Effect::Object>;
extern template class Controller<Overlay::Preset>;
extern template class Controller<Transition::Object>;
extern template class Controller<Animation::TransformationEnvelope>;
extern template class Controller<Import::Object>;
extern template class Controller<Media::FileTarget>;

} // namespace Preview
