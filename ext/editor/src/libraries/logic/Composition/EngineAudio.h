#pragma once

#include "Composition/StreamEngine.h"

#include <mediahub/IAudioMixer.h>
#include <mediahub/ICompositionOutput.h>
#include <mediahub/IStreamLockable.h>

#include <QMap>

namespace Composition {

// The audio engine: one smart map per crossfading level and one shared by every other level, all
// inputs of a mixer, then the cut window and the lockable output.
class EngineAudio : public StreamEngine<Media::Audio, Vorlix::Proc::IStreamAudio, Vorlix::Proc::ISmartMapAudio,
                        Vorlix::Proc::IMappedStreamAudio>
{
public:
    static constexpr int SHARED_MAP = -1;

    explicit EngineAudio(Request const* stream);
    ~EngineAudio() override;

    static QList<int> crossfadingLevels();

    // Creates the level's map on first use.
    Vorlix::RefPtr<Vorlix::Proc::ISmartMapAudio> level2map(int level) override;
    Vorlix::RefPtr<Vorlix::Proc::IStreamAudio> impl() override;
    void lock() override;
    void unlock() override;
    void fixup() override;
    Vorlix::RefPtr<Vorlix::Proc::IEffect> createTransitionEffect(unsigned classId) override;
    // Always 0.
    long long previewTime(Media::Source<Media::Audio> const* source) const override;

    QMap<int, Vorlix::RefPtr<Vorlix::Proc::ISmartMapAudio>> maps; // crossfading level or SHARED_MAP
    bool locked = false;
    Vorlix::RefPtr<Vorlix::Proc::ICompositionCutController> cutController;
    Vorlix::RefPtr<Vorlix::Proc::IAudioMixer> mixer;
    Vorlix::RefPtr<Vorlix::Proc::IStreamAudio> silence;
    Vorlix::RefPtr<Vorlix::Proc::IStreamAudioLockable> output;
};

} // namespace Composition
