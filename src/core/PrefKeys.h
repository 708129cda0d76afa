// Every key of the saved state, spelled once. Global keys are used as they stand; slot keys are the slot
// prefix ("Slot" + slot number + "_") followed by a name; stage keys put the decimal stage number between
// the prefix and the name. Code reaches the saved state only through SecurePrefs with these keys.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pellmoor::prefkeys {

// Global keys.
inline constexpr std::string_view kSlotPos = "SlotPos";
inline constexpr std::string_view kStagePos = "StagePos";
inline constexpr std::string_view kGameMode = "GameMode";
inline constexpr std::string_view kChineseFont = "ChineseFont";
inline constexpr std::string_view kOptionBGM = "optionBGM";
inline constexpr std::string_view kOptionSFX = "optionSFX";
inline constexpr std::string_view kOptionWeather = "optionWeather";
inline constexpr std::string_view kOptionButton = "optionButton";
inline constexpr std::string_view kOptionVibrate = "optionVibrate";
inline constexpr std::string_view kAutoAttack = "AutoAttack";
inline constexpr std::string_view kSpeedCheck = "SpeedCheck";

// This computer's settings (full screen, language, reduced motion, the play keys): global keys that stay
// with the machine, so the cloud copy of the saved state leaves them alone.
inline constexpr std::string_view kDeviceFullscreen = "deviceFullscreen";
inline constexpr std::string_view kDeviceLanguage = "deviceLanguage";
inline constexpr std::string_view kDeviceReducedMotion = "deviceReducedMotion";
inline constexpr std::string_view kDeviceKeyPrefix = "deviceKey";  // + the play action's name
inline constexpr std::string_view kLanguageSystem = "System";
// Whether a key is one of this computer's settings.
inline bool IsDeviceKey(std::string_view key) { return key.starts_with("device"); }

// Tutorial flags, shared by all slots (1 once shown).
inline constexpr std::string_view kTutorialStart = "tutorialStart";
inline constexpr std::string_view kTutorialCharacter = "tutorialCharacter";
inline constexpr std::string_view kTutorialItem = "tutorialItem";
inline constexpr std::string_view kTutorialTipAbility = "tutorialTipAbility";
inline constexpr std::string_view kTutorialTipPotion = "tutorialTipPotion";
inline constexpr std::string_view kTutorialTipAngel = "tutorialTipAngel";
inline constexpr std::string_view kTutorialTipAir = "tutorialTipAir";
inline constexpr std::string_view kTutorialTipChest = "tutorialTipChest";
inline constexpr std::string_view kTutorialTipTooltip = "tutorialTipTooltip";
inline constexpr std::string_view kTutorialTipCharge = "tutorialTipCharge";
inline constexpr std::string_view kTutorialTipSpecial = "tutorialTipSpecial";
inline constexpr std::string_view kTutorialTipShop = "tutorialTipShop";
inline constexpr std::string_view kTutorialTipDeco = "tutorialTipDeco";
inline constexpr std::string_view kTutorialViral1 = "tutorialViral1";
inline constexpr std::string_view kTutorialViral2 = "tutorialViral2";
inline constexpr std::string_view kTutorialViral3 = "tutorialViral3";
inline constexpr std::string_view kTutorialViral4 = "tutorialViral4";
inline constexpr std::array<std::string_view, 17> kTutorialFlags = {
    kTutorialStart,      kTutorialCharacter, kTutorialItem,     kTutorialTipAbility, kTutorialTipPotion,
    kTutorialTipAngel,   kTutorialTipAir,    kTutorialTipChest, kTutorialTipTooltip, kTutorialTipCharge,
    kTutorialTipSpecial, kTutorialTipShop,   kTutorialTipDeco,  kTutorialViral1,     kTutorialViral2,
    kTutorialViral3,     kTutorialViral4};

// Global keys that are only written or only read.
inline constexpr std::string_view kSpeed = "speed";
inline constexpr std::string_view kGlobalStateStage = "StateStage";
inline constexpr std::string_view kGlobalGameState = "GameState";
inline constexpr std::string_view kGlobalDistance = "distance";
inline constexpr std::string_view kGradeCount = "gradeCount";

// Values with a meaning of their own.
inline constexpr std::string_view kModeStory = "Story";
inline constexpr std::string_view kModeEndless = "Endless";
inline constexpr std::string_view kChineseSimplified = "Simplified";
inline constexpr std::string_view kChineseTraditional = "Traditional";
inline constexpr std::string_view kGameStateNew = "new";
inline constexpr std::string_view kGameStateContinue = "continue";
inline constexpr std::string_view kDefaultStateStage = "100000000000";
inline constexpr std::string_view kDefaultArtifacts = "00000000000000000000";
inline constexpr std::string_view kDefaultAchievements = "0000000000000000000000000";
inline constexpr int kSlotCount = 3;
inline constexpr int kStageCount = 12;
inline constexpr int kArtifactCount = 20;

// Names of slot keys, to be put after the slot prefix.
namespace slot {
inline constexpr std::string_view kGameState = "GameState";
inline constexpr std::string_view kSelectCharacter = "SelectCharacter";
inline constexpr std::string_view kStateStage = "StateStage";
inline constexpr std::string_view kArtifact = "artifact";
inline constexpr std::string_view kCharArtifact1 = "charArtifact1";
inline constexpr std::string_view kCharArtifact2 = "charArtifact2";
inline constexpr std::string_view kCharArtifact3 = "charArtifact3";
inline constexpr std::array<std::string_view, 3> kCharArtifacts = {kCharArtifact1, kCharArtifact2,
                                                                   kCharArtifact3};
// The level of each artifact, in artifact order (the order of the characters of kArtifact).
inline constexpr std::array<std::string_view, kArtifactCount> kArtifactLevels = {
    "SkullRingLevel",          "HeartStoneLevel",       "RingStrengthLevel",       "MagicBookLevel",
    "NecklaceDefenceLevel",    "MushroomLifeLevel",     "EyeTreaureLevel",         "SkullAccessoryLevel",
    "ManaMarbleLevel",         "MushroomManaLevel",     "NecklaceManaLevel",       "NecklaceTreasureLevel",
    "JewelProtectectionLevel", "SpellBookRecluseLevel", "SpellBookDestroyerLevel", "RingHealthLevel",
    "RingManaLevel",           "FeatherGriffonLevel",   "CandlestickLuckLevel",    "LampMagicLevel"};
inline constexpr std::string_view kCountDragonArtifact = "countDragonArtifact";
inline constexpr std::string_view kHaveDecoArtifact = "HaveDecoArtifact";
inline constexpr std::string_view kHaveDeathArtifact = "HaveDeathArtifact";
inline constexpr std::string_view kHaveChestArtifact = "HaveChestArtifact";
inline constexpr std::string_view kHavePotionArtifact = "HavePotionArtifact";
inline constexpr std::string_view kHaveTechnicArtifact = "HaveTechnicArtifact";
inline constexpr std::string_view kHaveSkyArtifact = "HaveSkyArtifact";
inline constexpr std::string_view kHighscore = "highscore";
inline constexpr std::string_view kMonLv = "monLv";
inline constexpr std::string_view kGold = "gold";
inline constexpr std::string_view kGem = "gem";
inline constexpr std::string_view kKey = "key";
inline constexpr std::string_view kRebirthCount = "RebirthCount";
inline constexpr std::string_view kHpPotion = "hpPotion";
inline constexpr std::string_view kManaPotion = "manaPotion";
inline constexpr std::string_view kStr = "str";
inline constexpr std::string_view kDex = "dex";
inline constexpr std::string_view kInt = "int";
inline constexpr std::string_view kEnd = "end";
inline constexpr std::string_view kWeapon = "weapon";
inline constexpr std::string_view kShield = "shield";
inline constexpr std::string_view kArmor = "armor";
inline constexpr std::string_view kHelmet = "helmet";
inline constexpr std::string_view kPants = "pants";
inline constexpr std::string_view kGloves = "gloves";
inline constexpr std::string_view kShoes = "shoes";
inline constexpr std::string_view kDeathCount = "deathCount";
inline constexpr std::string_view kMaxKill = "maxKill";
inline constexpr std::string_view kKillTotal = "killTotal";
inline constexpr std::string_view kSaveKingdom = "saveKingdom";
inline constexpr std::string_view kGoldAmount = "goldAmount";
inline constexpr std::string_view kPlayTime = "playTime";
inline constexpr std::string_view kCurScore = "curscore";
inline constexpr std::string_view kCountKillDragon = "countKillDragon";
inline constexpr std::string_view kCountAddOption = "countAddOption";
inline constexpr std::string_view kAchievements = "achievements";
// Only written.
inline constexpr std::string_view kDistance = "distance";
inline constexpr std::string_view kCurHp = "curHp";
inline constexpr std::string_view kCurMp = "curMp";
inline constexpr std::string_view kClearTime = "clearTime";

// The keys of one equipment slot: the item id, its two option values and their grades. The gloves have no
// grade keys (empty names).
struct Equipment {
  std::string_view item, option1, option2, grade1, grade2;
};
inline constexpr std::array<Equipment, 7> kEquipment = {{
    {kWeapon, "weaponOption1", "weaponOption2", "gradeWeaponOpt1", "gradeWeaponOpt2"},
    {kArmor, "armorOption1", "armorOption2", "gradeArmorOpt1", "gradeArmorOpt2"},
    {kHelmet, "helmetOption1", "helmetOption2", "gradeHelmetOpt1", "gradeHelmetOpt2"},
    {kPants, "pantsOption1", "pantsOption2", "gradePantsOpt1", "gradePantsOpt2"},
    {kGloves, "glovesOption1", "glovesOption2", "", ""},
    {kShield, "shieldOption1", "shieldOption2", "gradeShieldOpt1", "gradeShieldOpt2"},
    {kShoes, "shoesOption1", "shoesOption2", "gradeShoesOpt1", "gradeShoesOpt2"},
}};
// The keys of an equipment slot by its item key ("weapon" ... "shoes"); null for another name.
const Equipment* FindEquipment(std::string_view item);
}  // namespace slot

// Names of stage keys, to be put after the slot prefix and the stage number.
namespace stage {
inline constexpr std::string_view kHighscore = "highscore";    // stage number = stage index + 1
inline constexpr std::string_view kRetryCount = "retryCount";  // stage number = stage index
inline constexpr std::string_view kCallBoss = "bCallBoss";     // stage number = stage index
}  // namespace stage

// A key built where it is used. The run reads and writes its counters under slot keys at kills, pick-ups
// and purchases; held in a buffer of its own, such a key takes nothing from the heap. It reads as the
// text of the key (std::string_view); a key longer than the buffer (none of the game's is) keeps its text
// on the heap.
class KeyText {
 public:
  static constexpr std::size_t kInline = 63;

  KeyText() = default;
  // The parts one after the other.
  KeyText(std::string_view a, std::string_view b, std::string_view c = {});

  std::string_view view() const { return long_.empty() ? std::string_view(inline_.data(), size_) : long_; }
  operator std::string_view() const { return view(); }  // NOLINT(google-explicit-constructor)
  std::string str() const { return std::string(view()); }
  operator std::string() const { return str(); }  // NOLINT(google-explicit-constructor)
  std::size_t size() const { return view().size(); }
  bool empty() const { return view().empty(); }

  friend bool operator==(const KeyText& a, std::string_view b) { return a.view() == b; }

 private:
  void Append(std::string_view part);

  std::array<char, kInline + 1> inline_{};
  std::uint8_t size_ = 0;
  std::string long_;
};

// "Slot0_" for slot 0.
std::string SlotPrefix(int slot);
// prefix + name.
KeyText SlotKey(std::string_view prefix, std::string_view name);
KeyText SlotKey(int slot, std::string_view name);
// prefix + decimal stage number + name.
KeyText StageKey(std::string_view prefix, int stageNumber, std::string_view name);
// The three stage keys by stage index 0..11; they number stages differently, these helpers know how.
KeyText StageHighscoreKey(std::string_view prefix, int stageIndex);
KeyText RetryCountKey(std::string_view prefix, int stageIndex);
KeyText CallBossKey(std::string_view prefix, int stageIndex);
// The level key of artifact number 1..20 (empty for another number).
std::string_view ArtifactLevelName(int artifactNumber);

}  // namespace pellmoor::prefkeys
