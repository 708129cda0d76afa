// Audio on SDL's dummy driver: sounds load on first use, one-shot effects scale by the effect volume, the
// loop has its own channel, and a missing sound plays as nothing.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/engine/Resources.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlSession.h"

namespace pellmoor {
namespace {

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(session_.Start(true, error)) << error;
    audio_ = SdlAudio::Open(error);
    ASSERT_TRUE(audio_) << error;
    const char* assets = std::getenv("PELLMOOR_ASSET_DIR");
    ASSERT_TRUE(assets);
    resources_.SetRoot(assets);
    audio_->SetResources(&resources_);
    hit_ = resources_.LoadSound("Sounds/sfx_se_normal_hit_01");
    ASSERT_NE(hit_, 0u);
  }
  void TearDown() override { audio_.reset(); }

  SdlSession session_;
  Resources resources_;
  std::unique_ptr<SdlAudio> audio_;
  SoundId hit_ = 0;
};

int PlayingEffectChannel() {
  for (int ch = 2; ch < SdlAudio::kChannels; ++ch)
    if (Mix_Playing(ch)) return ch;
  return -1;
}

TEST_F(AudioTest, OneShotEffectsScaleByTheEffectVolume) {
  audio_->SetEffectVolume(0.5f);
  audio_->PlayOnce(hit_, 0.8f);
  const int ch = PlayingEffectChannel();
  ASSERT_GE(ch, 1) << "one-shot effects never take the loop's channel";
  EXPECT_EQ(Mix_Volume(ch, -1), 51);  // 0.8 x 0.5 x 128
  audio_->SetEffectVolume(0);         // muting reaches what already plays
  EXPECT_EQ(Mix_Volume(ch, -1), 0);
  EXPECT_EQ(audio_->LoadedSounds(), 1u);
  audio_->PlayOnce(hit_, 0.8f);
  EXPECT_EQ(audio_->LoadedSounds(), 1u) << "loaded once";
}

TEST_F(AudioTest, TheLoopHasItsOwnChannel) {
  audio_->PlayLoop(hit_, 0.35f);
  EXPECT_TRUE(Mix_Playing(0));
  EXPECT_EQ(Mix_Volume(0, -1), 45);
  for (int i = 0; i < 40; ++i) audio_->PlayOnce(hit_, 1);  // more effects than channels
  EXPECT_TRUE(Mix_Playing(0)) << "effects do not take the loop's channel";
  audio_->StopLoop();
  EXPECT_FALSE(Mix_Playing(0));
}

TEST_F(AudioTest, TheAmbienceLoopsBesideTheLoopAndFollowsTheEffectVolume) {
  audio_->PlayLoop(hit_, 0.5f);
  audio_->PlayAmbient(hit_, 0.35f);
  for (int i = 0; i < 40; ++i) audio_->PlayOnce(hit_, 1);
  EXPECT_TRUE(Mix_Playing(0));
  EXPECT_TRUE(Mix_Playing(1)) << "effects do not take the ambience's channel";
  EXPECT_EQ(Mix_Volume(1, -1), 45);
  audio_->SetEffectVolume(0);
  EXPECT_EQ(Mix_Volume(1, -1), 0);
  audio_->SetEffectVolume(1);
  audio_->SetLoopVolume(0);  // muted without restarting
  EXPECT_EQ(Mix_Volume(0, -1), 0);
  EXPECT_TRUE(Mix_Playing(0));
  audio_->StopAmbient();
  EXPECT_FALSE(Mix_Playing(1));
  EXPECT_TRUE(Mix_Playing(0));
}

TEST_F(AudioTest, MissingSoundsPlayAsNothing) {
  const SoundId missing = resources_.LoadSound("Sounds/none");
  audio_->PlayOnce(missing, 1);
  audio_->PlayLoop(missing, 1);
  audio_->PlayMusic(missing, 1, true);
  audio_->PlayOnce(12345, 1);  // never handed out
  EXPECT_EQ(PlayingEffectChannel(), -1);
  EXPECT_FALSE(Mix_Playing(0));
  EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(AudioTest, MusicPlaysAndStops) {
  const SoundId music = resources_.LoadSound("Sounds/sfx_bgm_title");
  ASSERT_NE(music, 0u);
  audio_->PlayMusic(music, 0.35f, true);
  EXPECT_TRUE(Mix_PlayingMusic());
  EXPECT_EQ(Mix_VolumeMusic(-1), 45);
  audio_->StopAll();
  EXPECT_FALSE(Mix_PlayingMusic());
}

// The rain ships compressed like the music but plays on a channel: it is decoded whole when it loads.
TEST_F(AudioTest, TheCompressedAmbienceDecodesOnLoadAndLoops) {
  ASSERT_TRUE(resources_.SoundFile(resources_.LoadSound("Sounds/sfx_se_ambient_rain")).ends_with(".ogg"));
  audio_->PlayAmbient(resources_.LoadSound("Sounds/sfx_se_ambient_rain"), 0.5f);
  EXPECT_TRUE(Mix_Playing(1));
  EXPECT_EQ(audio_->LoadedSounds(), 1u);
}

}  // namespace
}  // namespace pellmoor
