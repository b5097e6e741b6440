#pragma once

#include <corebase/RefCountable.h>
#include <procbase/IDataVideo.h>
#include <procbase/IStreamAudio.h>
#include <procbase/IStreamVideo.h>
#include <rtengine/ThreadJobBase.h>

namespace Vorlix::Player {

class PlayerCoreImpl;

// The requests of the player core, run on its job thread. Each holds a reference to the core.

// Ends playback (status 6 when a stream ran out). Never replaced.
class StopInternalJob : public ThreadJobBase
{
public:
    static constexpr const char* GUID = "14B457A7-29FC-448F-B1E4-8F62B7DB5DA7";
    explicit StopInternalJob(RefPtr<PlayerCoreImpl> core);
    ~StopInternalJob() override;
    void DoJob() override;

private:
    RefPtr<PlayerCoreImpl> m_core;
};

class SetPositionJob : public ThreadJobBase
{
public:
    static constexpr const char* GUID = "78EEF1EC-A628-4AEE-B20E-5ADC46ACC089";
    SetPositionJob(RefPtr<PlayerCoreImpl> core, long long position);
    ~SetPositionJob() override;
    void DoJob() override;
    bool CanBeReplaced(IThreadJob*) override { return true; }

private:
    RefPtr<PlayerCoreImpl> m_core;
    long long m_position;
};

// One kind for all control actions, so a newer one replaces any queued one.
class PlayControlJob : public ThreadJobBase
{
public:
    static constexpr const char* GUID = "AB3D0A87-3BC6-48B8-9072-3388C403DE87";
    enum Action : unsigned {
        ActionStart = 0,
        ActionStop = 1,
        ActionPrevFrame = 2,
        ActionNextFrame = 3,
        ActionFirstFrame = 4,
        ActionLastFrame = 5,
        ActionRereadLastImage = 6,
    };
    PlayControlJob(RefPtr<PlayerCoreImpl> core, unsigned action);
    ~PlayControlJob() override;
    void DoJob() override;
    bool CanBeReplaced(IThreadJob*) override { return true; }
    unsigned action() const { return m_action; }

private:
    RefPtr<PlayerCoreImpl> m_core;
    unsigned m_action;
};

class SetStreamAudioJob : public ThreadJobBase
{
public:
    static constexpr const char* GUID = "CC9698F6-81EF-4314-97E7-F4A24A889AB4";
    SetStreamAudioJob(RefPtr<PlayerCoreImpl> core, RefPtr<Proc::IStreamAudio> stream);
    ~SetStreamAudioJob() override;
    void DoJob() override;
    bool CanBeReplaced(IThreadJob*) override { return true; }

private:
    RefPtr<PlayerCoreImpl> m_core;
    RefPtr<Proc::IStreamAudio> m_stream;
};

class SetStreamVideoJob : public ThreadJobBase
{
public:
    static constexpr const char* GUID = "7E0BD184-5FF1-4603-A055-9455814D7D73";
    SetStreamVideoJob(RefPtr<PlayerCoreImpl> core, RefPtr<Proc::IStreamVideo> stream);
    ~SetStreamVideoJob() override;
    void DoJob() override;
    bool CanBeReplaced(IThreadJob*) override { return true; }

private:
    RefPtr<PlayerCoreImpl> m_core;
    RefPtr<Proc::IStreamVideo> m_stream;
};

class SetStreamsJob : public ThreadJobBase
{
public:
    static constexpr const char* GUID = "FA9A8029-C814-4A90-AF9F-DC8B785436D8";
    SetStreamsJob(RefPtr<PlayerCoreImpl> core, RefPtr<Proc::IStreamVideo> video, RefPtr<Proc::IStreamAudio> audio);
    ~SetStreamsJob() override;
    void DoJob() override;
    bool CanBeReplaced(IThreadJob*) override { return true; }

private:
    RefPtr<PlayerCoreImpl> m_core;
    RefPtr<Proc::IStreamVideo> m_video;
    RefPtr<Proc::IStreamAudio> m_audio;
};

class SetImageJob : public ThreadJobBase
{
public:
    static constexpr const char* GUID = "780783BC-6124-49E7-8738-5797EB47AD62";
    SetImageJob(RefPtr<PlayerCoreImpl> core, RefPtr<Proc::IDataVideo> frame);
    ~SetImageJob() override;
    void DoJob() override;
    bool CanBeReplaced(IThreadJob*) override { return true; }

private:
    RefPtr<PlayerCoreImpl> m_core;
    RefPtr<Proc::IDataVideo> m_frame;
};

} // namespace Vorlix::Player
