/*
 * Plays sounds through SoundManager and then reads audio_ to see what reached the audio side: the
 * sound on the music, ambient and looping channels, the number of one-shots, and the volumes. The
 * fixture puts small sound files into a temporary folder, and the manager builds its bank from
 * them by name. The option pointer is static and outlives a manager, so the fixture clears it
 * before and after a test. The later tests follow the one kept manager through scene changes,
 * where a second component only passes its calls on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/SoundManager.h"
#include "platform/engine/Scene.h"
#include "support/EngineFixture.h"

namespace pellmoor::testing {
namespace {
namespace fs = std::filesystem;

// A test keeps this object and changes the numbers after handing over its address, as a player
// would in the options: 1 is on, 0 is off.
struct FakeOptions : SoundManager::Options {
  int bgm = 1, sfx = 1;
  int GetBGMOption() const override { return bgm; }
  int GetSFXOption() const override { return sfx; }
};

class SoundManagerTest : public EngineFixture {
 protected:
  // The files are written before the root is set, and tests that add a file later set the root
  // again afterwards.
  SoundManagerTest() {
    SoundManager::RegisterType();
    SoundManager::SetOptions(nullptr);
    // Seven names, which is the bank size the loading test expects; a name added here changes that
    // count.
    for (const char* name : {"sfx_se_sword_01", "sfx_se_get_gold_01", "sfx_se_charge_ready", "sfx_se_laser",
                             "sfx_se_ambient_rain", "sfx_bgm_title", "sfx_bgm_stage1"})
      Touch("Sounds/" + std::string(name) + ".wav");
    engine().GetResources().SetRoot(TempDir());
  }
  // The options a test sets are locals of its body, so the static pointer must not be carried into
  // the next test.
  ~SoundManagerTest() override { SoundManager::SetOptions(nullptr); }

  // Makes the missing folders first, since opening the stream would not. The stream is a
  // temporary, so the file is written and closed when the statement ends.
  void Touch(const std::string& rel, const std::string& text = "RIFF") {
    const fs::path p = fs::path(TempDir()) / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  // Throws instead of using ASSERT, which cannot be used in a function that returns a value; the
  // test then fails without a null reference being made.
  SoundManager& Manager() {
    SoundManager* m = SoundManager::Instance();
    if (!m) throw std::runtime_error("no sound manager");
    return *m;
  }
  // Gives 0 for a name that is not in the bank, the same number audio_ shows for a silent channel.
  SoundId Id(const char* name) { return Manager().FindSound(name); }
};

TEST_F(SoundManagerTest, LoadsTheBankOnceByName) {
  SoundManager& m = Manager();  // made on first use, bank loaded
  EXPECT_EQ(m.soundLocalRes.size(), 7u);
  EXPECT_NE(Id("sfx_se_sword_01"), 0u);
  // The start of a file's name is not enough; the whole name has to match.
  EXPECT_EQ(Id("sfx_se_sword"), 0u);
  // An eighth file appears after the bank was loaded, so a real second load would show up as a
  // size of 8.
  Touch("Sounds/sfx_se_late.wav");
  engine().GetResources().SetRoot(TempDir());
  m.LoadSounds();
  EXPECT_TRUE(Logged("Sound source is already loaded"));
  EXPECT_EQ(m.soundLocalRes.size(), 7u) << "a second load changes nothing";
}

TEST_F(SoundManagerTest, MusicLoopsOnItsChannelAndANewTrackReplacesTheOld) {
  SoundManager& m = Manager();
  m.PlayBGM("sfx_bgm_title", SoundManager::kMusicVolume);
  EXPECT_EQ(audio_.music, Id("sfx_bgm_title"));
  EXPECT_TRUE(audio_.musicLoops);
  EXPECT_FLOAT_EQ(audio_.musicVolume, 0.35f);
  m.PlayBGM("sfx_bgm_stage1", 0.35f);
  EXPECT_EQ(audio_.music, Id("sfx_bgm_stage1"));
  // Music that is not in the bank is skipped without a word and the current track goes on.
  const std::size_t lines = Logs().size();
  m.PlayBGM("sfx_bgm_stage13", 0.35f);
  EXPECT_EQ(audio_.music, Id("sfx_bgm_stage1"));
  // The count was taken just before the call, so any new log line would fail here.
  EXPECT_EQ(Logs().size(), lines);
  m.StopBGM();
  EXPECT_EQ(audio_.music, 0u);
  EXPECT_FALSE(m.Music().playing);
}

TEST_F(SoundManagerTest, OneShotsSetTheEffectChannelVolumeWhichTheAmbientShares) {
  SoundManager& m = Manager();
  m.PlayAmbient("sfx_se_ambient_rain", SoundManager::kAmbientVolume);
  EXPECT_EQ(audio_.ambient, Id("sfx_se_ambient_rain"));
  // The ambient loop has no volume of its own: starting it sets the effect channel to 0.35.
  EXPECT_FLOAT_EQ(audio_.effectVolume, 0.35f);

  m.Play_Effect_Sound("sfx_se_sword_01", false, SoundManager::kEffectVolume);
  EXPECT_EQ(audio_.lastOnce, Id("sfx_se_sword_01"));
  EXPECT_EQ(audio_.onceCount, 1);
  // What is heard is the one-shot's own volume times the channel's. The product is compared, so
  // the test does not care how 0.65 is split between the two.
  EXPECT_FLOAT_EQ(audio_.lastOnceVolume * audio_.effectVolume, 0.65f) << "heard at the effect volume";
  m.Play_Effect_Sound("sfx_se_get_gold_01", false, SoundManager::kCoinVolume);
  EXPECT_FLOAT_EQ(audio_.lastOnceVolume * audio_.effectVolume, 0.4f);
  EXPECT_FLOAT_EQ(m.EffectChannel().volume, 0.4f) << "the channel's volume, the rain's too";
  EXPECT_EQ(audio_.ambient, Id("sfx_se_ambient_rain")) << "one-shots overlap the ambient loop";
  EXPECT_EQ(audio_.loop, 0u) << "and leave the looping channel alone";
  m.StopAmbient();
  EXPECT_EQ(audio_.ambient, 0u);
}

TEST_F(SoundManagerTest, TheLoopingChannelRunsBesideTheAmbientAndStopsAlone) {
  SoundManager& m = Manager();
  m.PlayAmbient("sfx_se_ambient_rain", 0.35f);
  m.Play_Effect_Sound("sfx_se_laser", true, 0.65f);
  // Both loops use the same channel, so the laser has to give way to the charge sound.
  m.Play_Effect_Sound("sfx_se_charge_ready", true, 0.5f);
  EXPECT_EQ(audio_.loop, Id("sfx_se_charge_ready")) << "a new loop replaces the old";
  EXPECT_FLOAT_EQ(audio_.loopVolume, 0.5f);
  // A looped effect is not also played as a one-shot.
  EXPECT_EQ(audio_.onceCount, 0);
  m.StopLoopEffect();
  EXPECT_EQ(audio_.loop, 0u);
  EXPECT_EQ(audio_.ambient, Id("sfx_se_ambient_rain")) << "charging in the rain keeps the rain";
}

TEST_F(SoundManagerTest, AnUnknownNameLogsAndPlaysNothing) {
  SoundManager& m = Manager();
  m.Play_Effect_Sound("sfx_se_nope", false, 0.65f);
  m.Play_Effect_Sound("sfx_se_nope", true, 0.65f);
  EXPECT_TRUE(Logged("Sound source is NULL!!!"));
  EXPECT_EQ(audio_.onceCount, 0);
  EXPECT_EQ(audio_.loop, 0u);
  // 1 is the volume before any effect has played; 0.65 here would mean the volume was set before
  // the name was looked up.
  EXPECT_FLOAT_EQ(audio_.effectVolume, 1.0f) << "the channel is left as it was";
  m.PlayAmbient("sfx_se_nope", 0.35f);
  EXPECT_EQ(audio_.ambient, 0u);

  // With an empty bank an effect is silently nothing.
  m.soundLocalRes.clear();
  const std::size_t lines = Logs().size();
  // The name is one the fixture provided, so only the emptied bank can keep it from playing, and
  // unlike an unknown name it logs nothing.
  m.Play_Effect_Sound("sfx_se_sword_01", false, 0.65f);
  EXPECT_EQ(Logs().size(), lines);
  EXPECT_EQ(audio_.onceCount, 0);
}

TEST_F(SoundManagerTest, MutedEffectsKeepTheirSoundAndVolumeAndAreHeardWhenUnmuted) {
  SoundManager& m = Manager();
  m.OffSFX();
  m.Play_Effect_Sound("sfx_se_sword_01", false, 0.65f);
  m.Play_Effect_Sound("sfx_se_charge_ready", true, 0.65f);
  // Muting shows as volume 0 at the back end, while the 0.65 asked for is remembered for the
  // unmuting below.
  EXPECT_FLOAT_EQ(audio_.effectVolume, 0);
  EXPECT_EQ(audio_.loop, Id("sfx_se_charge_ready")) << "the loop runs, silent";
  EXPECT_FLOAT_EQ(audio_.loopVolume, 0);
  m.OnSFX();
  EXPECT_FLOAT_EQ(audio_.effectVolume, 0.65f);
  EXPECT_FLOAT_EQ(audio_.loopVolume, 0.65f) << "the charge loop is heard at once";
  EXPECT_EQ(audio_.loop, Id("sfx_se_charge_ready"));
}

TEST_F(SoundManagerTest, MusicOffMutesTheTrackAndMusicStartedLaterStartsMuted) {
  FakeOptions options;
  // Set before Manager() makes the first manager, so the options are in place when it starts.
  SoundManager::SetOptions(&options);
  SoundManager& m = Manager();
  m.PlayBGM("sfx_bgm_title", 0.35f);
  EXPECT_FLOAT_EQ(audio_.musicVolume, 0.35f);
  options.bgm = 0;
  m.OffBGM();
  EXPECT_FLOAT_EQ(audio_.musicVolume, 0);
  EXPECT_EQ(audio_.music, Id("sfx_bgm_title")) << "muted, not stopped";
  // In another scene: the option still says off.
  Load(R"({"objects": []})", "MainScene");
  // The reference m is still good after the scene change because the manager is kept across
  // scenes.
  m.PlayBGM("sfx_bgm_stage1", 0.35f);
  EXPECT_EQ(audio_.music, Id("sfx_bgm_stage1"));
  EXPECT_FLOAT_EQ(audio_.musicVolume, 0);
  options.bgm = 1;
  m.OnBGM();
  EXPECT_FLOAT_EQ(audio_.musicVolume, 0.35f);
}

TEST_F(SoundManagerTest, TheEffectOptionIsAppliedWhenTheManagerStarts) {
  FakeOptions options;
  options.sfx = 0;
  SoundManager::SetOptions(&options);
  // The manager is part of the scene here, so its start is what applies the option; no test code
  // calls ApplySFXOption before the checks.
  Load(R"({"objects": [{"name": "SoundManager", "components": [{"type": "SoundManager"}]}]})", "Boot");
  SoundManager& m = Manager();
  EXPECT_TRUE(m.EffectChannel().mute);
  EXPECT_TRUE(m.LoopChannel().mute);
  EXPECT_FALSE(m.Music().mute) << "music has its own option";
  // Without an option manager nothing is muted.
  SoundManager::SetOptions(nullptr);
  // Unmutes first, so that a mute seen afterwards could only come from applying the absent
  // options.
  m.OnSFX();
  m.ApplySFXOption();
  EXPECT_FALSE(m.EffectChannel().mute);
}

TEST_F(SoundManagerTest, TheBootScenesManagerSurvivesSceneChangesAndALaterOnePassesItsCallsOn) {
  // The manager sits below Root on purpose: to be kept it has to leave its parent, which the null
  // parent below confirms.
  Load(R"({"objects": [{"name": "Root", "children": [
            {"name": "SoundManager", "components": [{"type": "SoundManager"}]}]}]})",
       "Boot");
  SoundManager* boot = SoundManager::Instance();
  ASSERT_NE(boot, nullptr);
  EXPECT_EQ(&boot->Object().OwnerScene(), &engine().Scenes().Persistent()) << "kept across scenes";
  EXPECT_EQ(boot->Object().Parent(), nullptr);
  // Makes sure the title track is in the bank before the second manager asks for it.
  boot->LoadSounds();

  Load(R"({"objects": [{"name": "Sound", "components": [{"type": "SoundManager"}]}]})", "MenuScene");
  EXPECT_EQ(SoundManager::Instance(), boot);
  // The later component still exists on its own object, but Instance() goes on giving the first
  // one.
  auto* second = Find("/Sound").Get<SoundManager>();
  ASSERT_NE(second, nullptr);
  second->PlayBGM("sfx_bgm_title", 0.35f);
  EXPECT_EQ(audio_.music, boot->FindSound("sfx_bgm_title"));
  EXPECT_TRUE(boot->Music().playing) << "the kept manager holds the state";
  // This scene has no manager of its own, so the instance must be the kept one and not the one
  // that went with the menu.
  Load(R"({"objects": []})", "MainScene");
  EXPECT_EQ(SoundManager::Instance(), boot);
}

TEST_F(SoundManagerTest, MadeOnFirstUseFromItsTemplateAmongTheKeptObjects) {
  // The tag is what tells the template's object from a bare one made in code, since both could
  // bear the same name.
  Touch("templates/Templates/SoundManager.json",
        R"({"name": "SoundManager", "tag": "Audio", "components": [{"type": "SoundManager"}]})");
  engine().GetResources().SetRoot(TempDir());
  // The scene holds no manager, so the Manager() call below has to make one.
  Load(R"({"objects": [{"name": "Camera"}]})", "MainScene");
  SoundManager& m = Manager();
  EXPECT_EQ(m.Object().Tag(), "Audio");
  EXPECT_EQ(m.Object().Name(), "SoundManager");
  EXPECT_EQ(&m.Object().OwnerScene(), &engine().Scenes().Persistent());
  EXPECT_FALSE(m.soundLocalRes.empty());
  Frames(1);
  Load(R"({"objects": []})", "MenuScene");
  EXPECT_EQ(SoundManager::Instance(), &m);
}

}  // namespace
}  // namespace pellmoor::testing
