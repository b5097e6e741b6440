#pragma once

#include "SceneTools/AbstractSceneTool.h"

#include <memory>

class Ui_ChromaKeyControlPanel;
class QEvent;
class QShowEvent;

namespace Effect {
class ChromaKey;
}
namespace Statistics {
template <class T> class BroadcastingHelper;
}
namespace Types {
class Image;
}

// The tool that makes one colour of a video clip transparent: the user picks the key colour from the
// player's picture and tunes tolerance, noise, harshness and transparency. The result is one
// Effect::ChromaKey on the clip. The tool holds the editing scene only while a colour is picked, and
// reports the key it applied last once, when it is switched off.
class ChromaKeyControlEditor : public AbstractSceneEffectTool
{
    Q_OBJECT
public:
    explicit ChromaKeyControlEditor(QWidget* parent = nullptr);
    ~ChromaKeyControlEditor() override;

    void retranslate() override;
    void load() override;
    void apply() override;
    void reset() override;

    // True when the key equals the cached one (nothing to reload); otherwise caches a copy of the key
    // (none for null) and returns false.
    bool validateCache(Effect::ChromaKey const* key) const;
    Effect::ChromaKey const* cachedKey() const { return m_cachedKey.get(); }
    // Whether the next load of a clip without a key starts colour picking by itself.
    bool autoPickPending() const { return m_autoPick; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Types::Image const> background(Timeline::Clip const* clip) const;

    std::unique_ptr<Ui_ChromaKeyControlPanel> m_panel;
    // The last key loaded or applied; a load that finds the same key rebuilds nothing.
    mutable std::unique_ptr<Effect::ChromaKey> m_cachedKey;
    bool m_autoPick = true;
    std::unique_ptr<Statistics::BroadcastingHelper<Effect::ChromaKey>> m_broadcaster;
};

// Same key values; the Effect::Object fields are not compared.
bool isEqual(Effect::ChromaKey const& first, Effect::ChromaKey const& second);
