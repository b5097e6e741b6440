#include <SDL.h>
#include <signal.h>
#include <gtest/gtest.h>

#include <sdlhost/SDLManager.h>

using Vorlix::Player::SDLManager;

// The audio subsystem comes up when a device first opens and stays up exactly while devices exist, however
// many there are.
TEST(SDLManager, AudioSubsystemLivesFromTheFirstOpenWhileDevicesExist)
{
    SDLManager* manager = SDLManager::Get();
    ASSERT_EQ(manager, SDLManager::Get());
    ASSERT_EQ(manager->GetAudioDeviceCount(), 0);

    // Devices that never open leave SDL alone.
    manager->OnAudioDeviceCreate();
    manager->OnAudioDeviceCreate();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(manager->GetAudioDeviceCount(), 2);

    EXPECT_TRUE(manager->OnAudioDeviceOpen());
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_TRUE(manager->OnAudioDeviceOpen());

    manager->OnAudioDeviceDestroy();
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(manager->GetAudioDeviceCount(), 1);

    manager->OnAudioDeviceDestroy();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    // An unbalanced destroy is ignored rather than driving the count negative, and an open nobody announced
    // starts nothing that no destroy would end.
    manager->OnAudioDeviceDestroy();
    EXPECT_EQ(manager->GetAudioDeviceCount(), 0);
    EXPECT_FALSE(manager->OnAudioDeviceOpen());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    // A device that goes without opening leaves nothing to shut down; the next one starts SDL afresh.
    manager->OnAudioDeviceCreate();
    manager->OnAudioDeviceDestroy();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    manager->OnAudioDeviceCreate();
    EXPECT_TRUE(manager->OnAudioDeviceOpen());
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    manager->OnAudioDeviceDestroy();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// Audio must leave the signals alone: a terminated editor ends even while it holds an output.
TEST(SDLManager, SignalsKeepTheirDefaultActions)
{
    SDLManager* manager = SDLManager::Get();
    manager->OnAudioDeviceCreate();
    ASSERT_TRUE(manager->OnAudioDeviceOpen());
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction action = {};
        ASSERT_EQ(::sigaction(signal, nullptr, &action), 0);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << "signal " << signal;
    }
    manager->OnAudioDeviceDestroy();
}
