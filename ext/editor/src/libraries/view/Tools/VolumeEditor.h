#pragma once

#include "Tools/AbstractPropertyEditor.h"

#include <memory>

class QAbstractButton;
class QSlider;

// Volume, mute and normalization of the sound clips; a video clip stands for its linked sound.
class VolumeEditor : public AbstractPropertyEditor
{
    Q_OBJECT
public:
    VolumeEditor(QSlider* slider, QAbstractButton* mute, QAbstractButton* normalize, Editor::Object const* editor,
        QObject* parent);
    ~VolumeEditor() override;

    void load() override;
    void apply() override;
    void reset() override;
    void setClips(ClipSet const& clips) override;
    bool validateCache() const override;

    void retranslate();

protected:
    bool event(QEvent* event) override;

private:
    struct Record
    {
        int volume = 100;
        bool muted = false;
        bool normalize = false;
        bool disabledByTrack = false;
    };

    void muteToggled(bool checked);

    QSlider* m_slider;
    QAbstractButton* m_mute;
    QAbstractButton* m_normalize;
    std::unique_ptr<Record> m_shown;
};
