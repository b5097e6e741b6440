#pragma once

#include "CompositionProvider.h"

namespace Preview {
template <class T> class Object;
}
namespace Transition {
class Object;
}
namespace Overlay {
class Preset;
}
namespace Effect {
class Object;
}
namespace Import {
class Object;
}

// The providers that lend the player a sample composition of the catalogue item the user browses.
// Not built yet: they keep no preview record, so preview() is null and they never activate.
template <class T> class PreviewProvider : public CompositionProvider
{
public:
    explicit PreviewProvider(QObject* parent)
        : CompositionProvider(parent)
    { }

    // The preview record that the workspace's pages change the target of; null while there is none.
    Preview::Object<T> const* preview() const { return nullptr; }
};

class TransitionPreviewProvider : public PreviewProvider<Transition::Object>
{
    Q_OBJECT
public:
    explicit TransitionPreviewProvider(QObject* parent);
    void setTarget(Transition::Object const* target);
};

class TitlePreviewProvider : public PreviewProvider<Overlay::Preset>
{
    Q_OBJECT
public:
    explicit TitlePreviewProvider(QObject* parent);
};

// Callouts and stickers.
class CalloutPreviewProvider : public PreviewProvider<Overlay::Preset>
{
    Q_OBJECT
public:
    explicit CalloutPreviewProvider(QObject* parent);
};

class EffectPreviewProvider : public PreviewProvider<Effect::Object>
{
    Q_OBJECT
public:
    explicit EffectPreviewProvider(QObject* parent);
    void setTarget(Effect::Object const* target);
};

class ImportPreviewProvider : public PreviewProvider<Import::Object>
{
    Q_OBJECT
public:
    explicit ImportPreviewProvider(QObject* parent);
};
