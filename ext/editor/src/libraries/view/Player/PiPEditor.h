#pragma once

#include "Player/AbstractPlayerPanel.h"

#include "Composition/SnapshotConsumer.h"

#include <QSizeF>

#include <map>
#include <memory>

class AbstractEffectEditor;
class QEvent;
class Ui_PiPEditor;

namespace Effect {
class Object;
}

// The player panel of a clip on the overlay video track: how the clip combines with the main video
// (picture in picture, side by side or cutaway). One effect editor per mode; the chosen editor's
// effect goes into the clip as one clip change, which replaces the clip's earlier two-track effect.
class PiPEditor : public AbstractPlayerPanel, public Composition::SnapshotConsumer
{
    Q_OBJECT
public:
    explicit PiPEditor(QWidget* parent = nullptr);
    ~PiPEditor() override;

    bool canAccept(Timeline::Clip const* clip) const override;
    void load() override;
    void apply() override;
    void reset() override;

    void retranslate();
    // The current clip's first picture-in-picture, side-by-side or cutaway effect; null without one.
    Effect::Object const* getCurrentEffect() const;

    // By effect id: 12 picture in picture, 13 side by side, 14 cutaway.
    AbstractEffectEditor* effectEditor(int id) const;
    AbstractEffectEditor* activeEditor() const { return m_active; }

public slots:
    // `synthetic`: the mode follows the loaded clip, which asks for no apply of its own.
    void onModeChanged(int index, bool synthetic = false);

protected:
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<Types::Image const> background(Timeline::Clip const* clip, long long time);

    std::unique_ptr<Ui_PiPEditor> m_form;
    std::map<int, AbstractEffectEditor*> m_editors;
    AbstractEffectEditor* m_active = nullptr;
    QSizeF m_lastClipSize {-1, -1};
};
