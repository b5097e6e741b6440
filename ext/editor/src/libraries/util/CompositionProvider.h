#pragma once

#include "PubSub/Object.h"

#include <QObject>

namespace Composition {
class Object;
}

// A source of a composition for the preview player. The player's control panel, which the
// provider is registered with, shows the composition of the provider that was activated last and
// falls back to its default provider when that one deactivates or dies.
class CompositionProvider : public QObject, public PubSub::Object
{
    Q_OBJECT
public:
    explicit CompositionProvider(QObject* parent = nullptr);
    ~CompositionProvider() override;

    void activate();
    void deactivate();
    // Stores the composition, then emits activated() for one and deactivated() for none.
    void setComposition(Composition::Object const* composition);
    Composition::Object const* composition() const { return m_composition; }

    // Written by the control panel while it shows this provider's composition.
    bool inUse = false;
    // While set and in use, the control panel does not switch to another provider.
    bool exclusive = false;

signals:
    void activated();
    void deactivated();
    void startRequested();
    void restartRequested();
    void died();

private:
    Composition::Object const* m_composition = nullptr;
};
