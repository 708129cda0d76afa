// The hero: the one CharacterManager of the play scene, on the object "Character". It keeps a fixed
// place near the left of the screen; running means the world scrolls toward it.
//
// CharacterManager.cpp holds its set-up, go and stop, the speed modes that set the world's speed, its idle
// frames, its per-frame work and its attributes. CharacterManagerFight.cpp holds the attacks (sword
// swing, fireball, charged attacks, lightning, air attack) and their targets, the mana the lightning
// costs, the timed boosts, the damage it takes, the protection shield and its death.
// CharacterManagerKit.cpp holds the starting kits, potions, counters and saving. The numbers behind them
// are HeroStats' and DamageRules'.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "combat/CombatTypes.h"
#include "combat/DamageRules.h"
#include "combat/Equipment.h"
#include "combat/HeroStats.h"
#include "core/Guarded.h"
#include "core/PrefKeys.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Render.h"
#include "platform/engine/Routine.h"

namespace pellmoor {

class Animator;
class Drawable;
class Label;
class Sprite;

enum class CharState : std::uint8_t { READY = 0, MOVE = 1, HIT = 2, DEAD = 3, RUN = 4 };

// The hero's fight state: attack timers, the attacks asked for and the fight figures of the run report.
struct HeroFight {
  float fireballTime = 0;  // game time of the last fireball
  float swordTime = 0;     // game time of the last sword swing
  float displayTime = 0;   // when the mini HP bar was last shown
  bool isAutoAttack = false;
  bool isManaCharge = false;                        // the mana refill runs
  int attackRequests = 0;                           // attacks asked for, refused ones too
  std::vector<SceneObject*> targets;                // what the last target query found
  std::deque<std::vector<SceneObject*>> skillHits;  // the lightning's copies of its targets, per depth
  int skillDepth = 0;
  long long damageDealt = 0;
  long long damageTaken = 0;
  int kills = 0;
  int skillKills = 0;  // kills by a lightning skill, either form
  int deaths = 0;
};

// What the hero carries: gems, keys and the two potions.
struct HeroKit {
  Guarded<int> keyCount{0};
  Guarded<int> gemCount{0};
  Guarded<int> hpPotionCount{1};
  Guarded<int> manaPotionCount{1};
};

// The hero's saved record: the slot prefix of its keys and the equipment it wears.
struct HeroRecord {
  std::string slotPrefix = "Slot0_";
  HeroGear gear;

  prefkeys::KeyText Key(std::string_view name) const;
};

// The standing hero's two idle frames, and the season's look.
struct HeroLook {
  std::array<PictureId, 2> aniTexture{};
  float delayTime = 0;
  int aniKey = 0;
  bool bLunarEvent = false;
  Vec3 sizeEffect{0.5f, 0.5f, 0.5f};  // the jump dust's scale
};

class CharacterManager : public Component {
 public:
  static CharacterManager* Instance() { return instance_; }
  static void Describe(TypeBuilder<CharacterManager>& b);

  // Speed modes: the ground moves at x / 10 world units per second and the background at x / 7 × 0.1.
  static constexpr float kSpeed1x = 7, kSpeed2x = 10, kSpeed3x = 15, kSpeedFast = 30, kSpeedRun = 50;
  static constexpr float Ratio(float x) { return x / 7; }
  static constexpr float kIdleFrameSeconds = 0.3f;
  static constexpr float kMiniHpBarSeconds = 3;
  static constexpr float kJumpEffectSeconds = 0.61f;

  ~CharacterManager() override;
  void Configure(const Props& props) override;
  void OnCreate() override;
  void OnStart() override;
  void OnFrame(float step) override;
  void OnTrigger(SceneObject& other) override;
  void OnDestroy() override;

  // --- State and movement ----------------------------------------------------------------------------
  CharState GetState() const { return charState; }
  void SetState(CharState state) { charState = state; }
  bool IsDead() const { return charState == CharState::DEAD; }
  void Move();
  // State only: whoever stops the hero stops the scrolling too if it wants to.
  void Stop();
  void CheckState();
  // "hero_die" from its start, "hero_move" stopped; the scrolling is left as it is.
  void PlayDeathClip();
  void ClickGoStop();
  void OnPressGo();
  // The ground's speed becomes x / 10 and the background's ratio x 0.1; every world object follows.
  void SetSpeed(float x, float ratio);
  void ClickSpeed1x() { ClickSpeed(kSpeed1x, 1); }
  void ClickSpeed2x() { ClickSpeed(kSpeed2x, 2); }
  void ClickSpeed3x() { ClickSpeed(kSpeed3x, 3); }
  // 30 while the run speed toggle's tick is shown, else 15.
  void SetSpeedCheck();
  void ReviveAnimation();
  void OnReviveEffect();
  void PlayJumpEffect();
  // One step of the two idle frames.
  void AnimateIdle(float step);

  // --- Counters, HP and MP, saving ------------------------------------------------------------------
  int GetGem() const { return kit_.gemCount.Get(); }
  void SetGem(int n);
  void AddGem(int n);
  int GetKey() const { return kit_.keyCount.Get(); }
  void SetKey(int n);
  void AddKey(int n);
  int GetHPPotion() const { return kit_.hpPotionCount.Get(); }
  int GetManaPotion() const { return kit_.manaPotionCount.Get(); }
  void AddHPPotion(int n);
  void AddManaPotion(int n);
  int GetCurHP() const { return sheet_.curHp.Get(); }
  int GetHPMax() const { return sheet_.hpMax.Get(); }
  int GetCurMP() const { return sheet_.curMp.Get(); }
  int GetMPMax() const { return sheet_.mpMax.Get(); }
  // Heals `rate` per cent of the maximum, capped at the maximum.
  void HealHP(int rate, bool bFx = false);
  void HealMana(int rate, bool bFx = false);
  void LoadData();
  void SaveCharacter(std::string_view key, int value);
  void SaveCharacterAll();
  // A new story game's starting kit.
  void ItemInit();
  // A new endless run's starting kit.
  void InitEndlessMode();
  void LoadCharacterResource();
  // The defence now (doubled while the power boost shows).
  int GetDef() const;

  // --- Attributes -----------------------------------------------------------------------------------
  // Recomputes the derived values from the attributes, the table, the equipment's options, the artifacts
  // and the rebirths; temp 0 also fills HP and MP.
  void ApplyData(int temp);
  // Buys one level of an attribute with gems (nothing at level 20 or without the gems).
  void UpStr() { Up(Attribute::STR); }
  void UpDex() { Up(Attribute::DEX); }
  void UpInt() { Up(Attribute::INT); }
  void UpEnd() { Up(Attribute::END); }
  int GetStr() const { return sheet_.str.Get(); }
  int GetDex() const { return sheet_.dex.Get(); }
  int GetInt() const { return sheet_.intel.Get(); }
  int GetEnd() const { return sheet_.end.Get(); }
  void SetStr(int n) { sheet_.str.Set(n); }
  void SetDex(int n) { sheet_.dex.Set(n); }
  void SetInt(int n) { sheet_.intel.Set(n); }
  void SetEnd(int n) { sheet_.end.Set(n); }
  void SetHPMax(int n) { sheet_.hpMax.Set(n); }
  void SetMPMax(int n) { sheet_.mpMax.Set(n); }
  int GetRateCritical() const { return sheet_.rateCritical; }
  void SetRateCritical(int n) { sheet_.rateCritical = n; }
  int GetNormalAtk();
  int GetSkillAtk() const { return sheet_.skillAtk; }
  // All four attributes back to 0.
  void Init();
  int GetMaxLevel() {
    sheet_.maxLevel = kMaxAttributeLevel;
    return sheet_.maxLevel;
  }
  void SetHPPotion(int n);
  void SetManaPotion(int n);
  // Buys a potion with gold at the price the shop shows.
  void BuyHPPotion(std::int64_t price);
  void BuyManaPotion(std::int64_t price);
  // The plain numbers of the hero now, for the rules.
  HeroAttributes Attributes() const;
  void UpdateHpBar();
  void UpdateMpBar();
  void SetCurHP(int n) { sheet_.curHp.Set(n); }
  void SetCurMP(int n) { sheet_.curMp.Set(n); }
  void AddCurHP(int value);
  int GetMinNoramlAtk() const;
  int GetMaxNormalAtk() const;
  int GetBombAtk() const { return 300 * sheet_.dex.Get() + 300; }
  // The hero's side of a hit on a monster, as it stands now.
  HeroStrike Strike() const;

  // --- Equipment (CharacterManagerGear.cpp) ------------------------------------------------------------
  // Clears every slot's options, in the order armor, gloves, helmet, pants, shield, shoes, weapon.
  void InitOption();
  // Clears one slot's options and grades, saves them and recomputes.
  void InitSlotOption(Slot s);
  void InitWeaponOption() { InitSlotOption(Slot::WEAPON); }
  void InitArmorOption() { InitSlotOption(Slot::ARMOR); }
  void InitHelmetOption() { InitSlotOption(Slot::HELMET); }
  void InitPantstOption() { InitSlotOption(Slot::PANTS); }
  void InitShieldOption() { InitSlotOption(Slot::SHIELD); }
  void InitShoesOption() { InitSlotOption(Slot::SHOES); }
  void InitGlovesOption() { InitSlotOption(Slot::GLOVES); }
  // Rolls both options of a slot for the worn item `itemID`, saves them and recomputes.
  void AddSlotOption(Slot s, int itemID);
  void AddOptionWeapon(int itemID) { AddSlotOption(Slot::WEAPON, itemID); }
  void AddOptionArmor(int itemID) { AddSlotOption(Slot::ARMOR, itemID); }
  void AddOptionHelmet(int itemID) { AddSlotOption(Slot::HELMET, itemID); }
  void AddOptionPants(int itemID) { AddSlotOption(Slot::PANTS, itemID); }
  void AddOptionShield(int itemID) { AddSlotOption(Slot::SHIELD, itemID); }
  void AddOptionShoes(int itemID) { AddSlotOption(Slot::SHOES, itemID); }
  void AddOptionGloves(int itemID) { AddSlotOption(Slot::GLOVES, itemID); }
  int PickupOptionGrade();
  // Skill attack, HP, absorption, critical chance and MP from the options; HP and MP full and saved.
  void ApplyOption();
  // Writes a slot's option keys (the gloves have no grades).
  void SaveSlotOption(Slot s);
  void SaveWeaponOption() { SaveSlotOption(Slot::WEAPON); }
  void SaveArmorOption() { SaveSlotOption(Slot::ARMOR); }
  void SaveHelmetOption() { SaveSlotOption(Slot::HELMET); }
  void SavePantsOption() { SaveSlotOption(Slot::PANTS); }
  void SaveShieldOption() { SaveSlotOption(Slot::SHIELD); }
  void SaveShoesOption() { SaveSlotOption(Slot::SHOES); }
  void LoadItemOption();
  void FixItemID();
  void SaveItem(std::string_view key, int itemID);
  void SaveItemAll();
  int GetItemID(Slot s) const { return record_.gear.Id(s); }
  int GetWeaponID() const { return record_.gear.weaponID; }
  int GetArmorID() const { return record_.gear.armorID; }
  int GetHelmetID() const { return record_.gear.helmetID; }
  int GetPantsID() const { return record_.gear.pantsID; }
  int GetShieldID() const { return record_.gear.shieldID; }
  int GetShoesID() const { return record_.gear.shoesID; }
  int GetGlovesID() const { return record_.gear.glovesID; }
  // Sets and saves a worn id; the weapon and the shield also change the hero's picture of them.
  void SetItemID(Slot s, int id);
  void SetWeaponID(int id) { SetItemID(Slot::WEAPON, id); }
  void SetArmorID(int id) { SetItemID(Slot::ARMOR, id); }
  void SetHelmetID(int id) { SetItemID(Slot::HELMET, id); }
  void SetPantsID(int id) { SetItemID(Slot::PANTS, id); }
  void SetShieldID(int id) { SetItemID(Slot::SHIELD, id); }
  void SetShoesID(int id) { SetItemID(Slot::SHOES, id); }
  void SetGlovesID(int id) { SetItemID(Slot::GLOVES, id); }
  void EquipWeapon(int id);
  void EquipShield(int id);
  const EquipmentOptions& Options() const { return sheet_.options; }
  const OptionGrades& Grades() const { return grades_; }
  int CountAddOption() const { return countAddOption_; }

  // --- Attacks and skills ----------------------------------------------------------------------------
  // The lightning: type 0 from the skill button (costs mana), 1 the free one artifacts cast.
  void SkillAttack(int type);
  // The Sorcerer's fireball.
  void SkillAttack2();
  // The Knight's sword swing.
  void SkillAttack3();
  // The charged attack: 1 the Knight's flying blade, any other the Sorcerer's laser.
  void PowerAttack(int type);
  void OnChargeEffect();
  void OffChargeEffect();
  bool UsedMana();
  void AttackMonsterAir();
  void ExplosionAttack(SceneObject* obj);
  void OnAutoAttack() { fight_.isAutoAttack = true; }
  void OffAutoAttack() { fight_.isAutoAttack = false; }
  std::vector<SceneObject*>& GetSkillTargetMonster();
  std::vector<SceneObject*>& GetExplosionTargetMonster(const SceneObject* obj);
  std::vector<SceneObject*>& GetAirTargetMonster();
  bool IsSwordDistance() const;
  bool IsFireballDistance() const;
  float GetChargeAttackSpeed() const { return Shown(objSpeedEffect) ? 0.2f : 1.5f; }
  void OnPowerEffect();
  void OffPowerEffect();
  void OnSpeedEffect();
  void OffSpeedEffect();
  void OnRunEffect();
  void OffRunEffect();
  void UseSpecialItem5();
  void PlaySfxOffProtect();
  bool IsPowerBoost() const { return Shown(objPowerEffect); }
  bool IsRunBoost() const { return Shown(objRunEffect); }
  // One of the extra lightning skills the spell book casts, `seconds` from now.
  void QueueExtraSkill(float seconds) { CallLater("ExtraSkill", seconds); }
  void ExtraSkill() { SkillAttack(1); }
  // The kill chain label goes 1 s after the last kill that showed it.
  void HideKillLabel();
  // The skill button, and the potion buttons.
  void ClickSkill() { SkillAttack(0); }
  void ClickHPPotion();
  void ClickManaPotion();

  // --- Damage, protection and death ----------------------------------------------------------------
  // A hit of `monAtk` on the hero; type 1 halves the part above the defence, bReturn colours the number.
  void Hitted(int monAtk, bool bReturn, int type);
  void ActiveProtect();
  void DisableProtect();
  void DeathProcess();
  void GameOverDataProcess();
  void GameOverBgm();
  void ActiveDialogue();
  void DeactiveDialogue();
  // The auto attack of the running hero: a sword swing or a fireball when one is due and a target is in
  // reach.
  void AutoAttack();

  // --- Read by the run report, the headless player and tests ----------------------------------------
  int AttackRequests() const { return fight_.attackRequests; }
  const HeroFight& Fight() const { return fight_; }
  const HeroSheet& Sheet() const { return sheet_; }
  const HeroRecord& Record() const { return record_; }
  const ArtifactAbility& Ability() const { return sheet_.ability; }
  // Monsters count what the hero did to them.
  void CountDamageDealt(long long damage) { fight_.damageDealt += damage; }
  void CountKill() { ++fight_.kills; }
  void CountSkillKill() { ++fight_.skillKills; }
  // The tints of the chosen speed button and of the others.
  static constexpr Color kActiveTint{0.3254902f, 0.654902f, 0.67058825f, 1};
  static constexpr Color kIdleTint{1, 1, 1, 1};

  // --- Set by the scene --------------------------------------------------------------------------------
  CharState charState = CharState::MOVE;
  float aniSpeed = kIdleFrameSeconds;  // seconds per idle frame
  int mpCost = 30;                     // mana of one lightning
  // The hero's parts and effects.
  SceneObject* objMiniHpBar = nullptr;
  SceneObject* objWeapon = nullptr;
  SceneObject* objShield = nullptr;
  SceneObject* objShieldEffect = nullptr;  // shown while the protection lasts
  SceneObject* objReviveEffect = nullptr;
  SceneObject* objRunEffect = nullptr;  // shown while the run boost lasts
  SceneObject* objChargeEffect = nullptr;
  SceneObject* objPowerEffect = nullptr;
  SceneObject* objSpeedEffect = nullptr;
  SceneObject* objCharacterDialogue = nullptr;
  SceneObject* objCoolTime = nullptr;  // the skill button
  // The status panel: bars and counters.
  Sprite* hpBar = nullptr;
  Sprite* miniHpBar = nullptr;
  Sprite* mpBar = nullptr;
  Label* valueHP = nullptr;
  Label* valueMP = nullptr;
  Label* gemLabel = nullptr;
  Label* keyLabel = nullptr;
  Label* hpPotionLabel = nullptr;
  Label* manaPotionLabel = nullptr;

 private:
  // The start of a run's kit: attribute levels, no key, the gems and potions given, the worn gear applied.
  void GiveStartKit(int levels, int gems, int potions);
  void ClickSpeed(float x, int button);
  void TintSpeedButtons(int chosen);
  void UpdateCounterLabels();
  void PlayClip(const char* clip);
  void StopClip(const char* clip);
  static bool Shown(const SceneObject* o) { return o && o->ActiveSelf(); }
  void PlaySound(std::string_view name, float volume = 0.65f);
  SceneObject* PlayFx(std::string_view name, Vec3 world, float seconds, float z = -5);
  bool CanAttack() const;
  bool CanDrink(const Guarded<int>& cur, const Guarded<int>& max, const char* fullKey,
                const Guarded<int>& potions);
  void SetSkillButton(bool enabled);
  Routine ManaCharge();
  void Up(Attribute a);
  void ScheduleBoostEnd(const char* endOp);
  // Shows a timed effect: again while shown, its end is dropped to be set anew and no sound plays.
  void ShowTimedEffect(SceneObject* effect, const char* endOp, std::string_view sound);

  static CharacterManager* instance_;
  HeroSheet sheet_;
  HeroFight fight_;
  HeroKit kit_;
  HeroRecord record_;
  HeroLook look_;
  OptionGrades grades_;
  int countAddOption_ = 0;
  bool loaded_ = false;  // the attributes have been applied once
  Animator* animator_ = nullptr;
  Drawable* body_ = nullptr;

 public:
  // Still read and written as fields by the monsters, the controller's drops and older tests; the
  // accessors above replace them.
  ArtifactAbility& ability = sheet_.ability;
  long long& damageDealt = fight_.damageDealt;
  int& kills = fight_.kills;
  const int& attackRequests = fight_.attackRequests;
};

}  // namespace pellmoor
