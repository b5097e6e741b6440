#pragma once

#include "Player/TwoTrack/AbstractEffectEditor.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class Ui_SideBySidePanel;

// The overlay clip beside the main video: four exclusive buttons choose its side.
class SideBySideEditor : public AbstractEffectEditor
{
    Q_OBJECT
public:
    explicit SideBySideEditor(QObject* parent = nullptr);
    ~SideBySideEditor() override;

    void retranslate() override;
    void load(Timeline::Clip const* clip, Effect::Object const* effect) override;
    Effect::Object* store() override;
    void reset() override;
    QWidget* panel() const override;

    // The mode stored last; -1 before the first store and after a reset.
    int cachedMode() const { return m_cachedMode; }

private:
    std::unique_ptr<Ui_SideBySidePanel> m_form;
    // Guarded: the host that shows the panel owns it from then on.
    QPointer<QWidget> m_panel;
    int m_cachedMode = -1;
};
