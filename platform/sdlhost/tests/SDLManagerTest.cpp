#include <SDL.h>
#include <signal.h>
#include <gtest/gtest.h>

#include <sdlhost/SDLManager.h>

using Vorlix::Player::SDLManager;

// The audio subsystem is up exactly while a device exists, however many there are.
TEST(SDLManager, AudioSubsystemLivesWhileDevicesExist)
{
    SDLManager* manager = SDLManager::Get();
    ASSERT_EQ(manager, SDLManager::Get());
    ASSERT_EQ(manager->GetAudioDeviceCount(), 0);

    EXPECT_TRUE(manager->OnAudioDeviceCreate());
    EXPECT_TRUE(manager->OnAudioDeviceCreate());
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    manager->OnAudioDeviceDestroy();
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(manager->GetAudioDeviceCount(), 1);

    manager->OnAudioDeviceDestroy();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    // An unbalanced destroy is ignored rather than driving the count negative.
    manager->OnAudioDeviceDestroy();
    EXPECT_EQ(manager->GetAudioDeviceCount(), 0);
    EXPECT_TRUE(manager->OnAudioDeviceCreate());
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    manager->OnAudioDeviceDestroy();
}

// Audio must leave the signals alone: a terminated editor ends even while it holds an output.
TEST(SDLManager, SignalsKeepTheirDefaultActions)
{
    SDLManager* manager = SDLManager::Get();
    ASSERT_TRUE(manager->OnAudioDeviceCreate());
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction action = {};
        ASSERT_EQ(::sigaction(signal, nullptr, &action), 0);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << "signal " << signal;
    }
    manager->OnAudioDeviceDestroy();
}
