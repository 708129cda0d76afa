/*
 * Runs the window where owned artifacts move between a grid of twenty and three worn slots, and
 * the tooltips on their pictures. charArtifact is the working copy of the slots: InitArtifact
 * fills it from the save, clicks change it, redraw it and write it back at once, and
 * CloseArtifactInven asks the run to reload what is worn. A cursor moves over the grid or the worn
 * row, and ClickArtifact turns its place into one of the registered click operations.
 * ArtifactTooltip finds the window through the shared instance and answers the Z key only at the
 * cursor's place.
 */
#include "progression/ArtifactWindow.h"

#include <string>
#include <utility>

#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/engine/Props.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/Tooltip.h"
#include "play/GameManager.h"
#include "play/PlayHelpers.h"
#include "play/RunLinks.h"
#include "progression/AdManager.h"
#include "progression/LanguageFont.h"

namespace pellmoor {

namespace keys = prefkeys;

namespace {
ArtifactEquipManager* g_instance = nullptr;

keys::KeyText SlotKeyOf(std::string_view name) {
  const GameManager* gm = GameManager::Instance();
  return keys::SlotKey(gm ? gm->saveTempString : keys::SlotPrefix(0), name);
}

void SetTint(SceneObject* obj, Color c) {
  if (!obj) return;
  if (Sprite* s = obj->Get<Sprite>()) s->SetColor(c);
}
}  // namespace

// The sequence 0..19 registers Click_1 to Click_20, bound to ClickN<1> to ClickN<20>.
// ClickArtifact builds the same names at run time, so both spellings have to stay alike.
template <int... N>
void ArtifactEquipManager::AddClicks(TypeBuilder<ArtifactEquipManager>& b, std::integer_sequence<int, N...>) {
  (b.Op("Click_" + std::to_string(N + 1), &ArtifactEquipManager::ClickN<N + 1>), ...);
}

void ArtifactEquipManager::Describe(TypeBuilder<ArtifactEquipManager>& b) {
  AddClicks(b, std::make_integer_sequence<int, kArtifactTotal>{});
  b.Op("ClickCharArtifact_1", &ArtifactEquipManager::ClickCharN<1>)
      .Op("ClickCharArtifact_2", &ArtifactEquipManager::ClickCharN<2>)
      .Op("ClickCharArtifact_3", &ArtifactEquipManager::ClickCharN<3>)
      .Op("OpenArtifactInven", &ArtifactEquipManager::OpenArtifactInven)
      .Op("CloseArtifactInven", &ArtifactEquipManager::CloseArtifactInven)
      .Op("UpMenu", &ArtifactEquipManager::UpMenu)
      .Op("DownMenu", &ArtifactEquipManager::DownMenu)
      .Op("LeftMenu", &ArtifactEquipManager::LeftMenu)
      .Op("RightMenu", &ArtifactEquipManager::RightMenu)
      .Op("ClickArtifact", &ArtifactEquipManager::ClickArtifact)
      .Op("SetJoyPad", &ArtifactEquipManager::SetJoyPad)
      .Op("SetKeyPad", &ArtifactEquipManager::SetKeyPad);
}

ArtifactEquipManager* ArtifactEquipManager::Instance() { return g_instance; }

ArtifactEquipManager::~ArtifactEquipManager() {
  // Another window may have taken the pointer since, so only the one still registered clears it.
  if (g_instance == this) g_instance = nullptr;
}

void ArtifactEquipManager::OnCreate() { g_instance = this; }

void ArtifactEquipManager::Configure(const Props& props) {
  if (props.Has("objArtifactEquip")) objArtifactEquip = props.Object("objArtifactEquip");
}

void ArtifactEquipManager::OnStart() {
  if (!objArtifactEquip) return;
  for (int k = 1; k <= kArtifactWornSlots; ++k) {
    // The worn picture sits on the slot's highlight, so that the cursor's place is its tooltip's parent.
    if (SceneObject* select = Select(k))
      if (SceneObject* p = select->FindChild("Picture")) textureArtifact[k - 1] = p->Get<PictureWidget>();
    if (SceneObject* slot = objArtifactEquip->FindChild("Slot" + std::to_string(k)))
      if (SceneObject* l = slot->FindChild("Level")) lvArtfact[k - 1] = l->Get<Label>();
  }
  InitArtifact();
  ChangeMenu();
}

SceneObject* ArtifactEquipManager::Entry(int n) const {
  return objArtifactEquip ? objArtifactEquip->FindChild("Grid/" + std::to_string(n)) : nullptr;
}

SceneObject* ArtifactEquipManager::Select(int k) const {
  return objArtifactEquip ? objArtifactEquip->FindChild("Select" + std::to_string(k)) : nullptr;
}

int ArtifactEquipManager::GetArtifactState(int num) const {
  const GameManager* gm = GameManager::Instance();
  return gm && IsOwned(gm->artifact, num) ? 1 : 0;
}

// A missing, zero or negative level shows as 1 and anything above 10 as 10, so an owned artifact
// is not labelled Lv.0.
int ArtifactEquipManager::LevelShown(int n) const {
  if (n < 1 || n > kArtifactTotal) return 1;
  const int level = SecurePrefs::GetInt(SlotKeyOf(keys::ArtifactLevelName(n)), 1);
  return level <= 0 ? 1 : std::min(level, kArtifactMaxLevel);
}

void ArtifactEquipManager::SetSlotLevel(int slot) {
  Label* label = lvArtfact[slot];
  if (!label) return;
  const int n = charArtifact[slot];
  label->SetText(n > 0 ? "Lv." + std::to_string(LevelShown(n)) : std::string());
}

// The mended slots live in charArtifact only; the save keeps its old values until SaveSlots next
// writes all three. A worn artifact's grid picture is hidden, since the slot shows it instead.
void ArtifactEquipManager::InitArtifact() {
  std::array<int, kArtifactWornSlots> stored{};
  for (int i = 0; i < kArtifactWornSlots; ++i)
    stored[i] = SecurePrefs::GetInt(SlotKeyOf(keys::slot::kCharArtifacts[i]), 0);
  const GameManager* gm = GameManager::Instance();
  // The same mending as the run's load, quietly: the run has warned already.
  charArtifact = RepairWorn(stored, gm ? std::string_view(gm->artifact) : std::string_view{}, nullptr);
  UpdateCharArtifact();
  for (int i = 0; i < kArtifactWornSlots; ++i) {
    if (SceneObject* e = Entry(charArtifact[i])) SetShown(e->FindChild("Texture"), false);
    SetSlotLevel(i);
  }
}

// Ownership and levels are looked up again at each opening, so artifacts won since the last one
// appear. The worn slots come from charArtifact and are not read from the save again.
void ArtifactEquipManager::Open() {
  SetShown(objArtifactEquip, true);
  for (int n = 1; n <= kArtifactTotal; ++n) {
    SceneObject* e = Entry(n);
    if (!e) continue;
    const bool owned = GetArtifactState(n) == 1;
    SceneObject* texture = e->FindChild("Texture");
    SetShown(texture, owned);
    SetShown(e->FindChild("Lock"), !owned);
    if (owned && texture)
      if (SceneObject* l = texture->FindChild("Label"))
        if (Label* label = l->Get<Label>()) label->SetText("Lv." + std::to_string(LevelShown(n)));
  }
  // Has to follow the loop above, which shows the picture of every owned artifact, worn ones
  // included.
  for (int i = 0; i < kArtifactWornSlots; ++i) {
    if (SceneObject* e = Entry(charArtifact[i])) SetShown(e->FindChild("Texture"), false);
    SetSlotLevel(i);
  }
  ChangeMenu();
}

void ArtifactEquipManager::Close() {
  SetShown(objArtifactEquip, false);
  Tooltip::HideText();
}

bool ArtifactEquipManager::IsOpened() const { return Shown(objArtifactEquip); }

void ArtifactEquipManager::OpenArtifactInven() {
  Open();
  if (AdManager* ads = AdManager::Existing()) ads->CloseBannerAd();
}

void ArtifactEquipManager::CloseArtifactInven() {
  Close();
  if (GameManager* gm = GameManager::Instance()) runlinks::Artifacts().ReloadWorn(*gm);
  PlayEffectSound("sfx_se_ui_menu_01", 0.65f);
  if (AdManager* ads = AdManager::Existing()) ads->ShowBannerAd();
}

// Empty slots are written as 0 too, so that an artifact taken off does not come back at the next
// load.
void ArtifactEquipManager::SaveSlots() {
  for (int i = 0; i < kArtifactWornSlots; ++i)
    SecurePrefs::SetInt(SlotKeyOf(keys::slot::kCharArtifacts[i]), charArtifact[i]);
}

void ArtifactEquipManager::UpdateCharArtifact() {
  const GameManager* gm = GameManager::Instance();
  for (int i = 0; i < kArtifactWornSlots; ++i) {
    PictureWidget* p = textureArtifact[i];
    if (!p) continue;
    const int n = charArtifact[i];
    // artifactTexture is indexed from 0, so artifact n uses entry n - 1. An empty slot gets the
    // blank picture id, which BuildText does not match to an artifact.
    p->SetPictureId(gm && n >= 1 && n <= kArtifactTotal ? gm->artifactTexture[n - 1] : PictureId{});
    SetShown(&p->Object(), n > 0);
  }
}

// Puts artifact n into the first empty slot: with {3, 0, 0}, clicking 7 gives {3, 7, 0}. The worn
// test keeps an artifact from filling two slots, a repeat that RepairWorn would empty at the next
// load. With all slots full the loop changes nothing and the same values are saved again.
void ArtifactEquipManager::Click(int n) {
  if (GetArtifactState(n) != 1) return;
  for (int worn : charArtifact)
    if (worn == n) return;
  PlayEffectSound("sfx_se_ui_shop_item_select_01", 0.65f);
  for (int i = 0; i < kArtifactWornSlots; ++i) {
    if (charArtifact[i] != 0) continue;
    charArtifact[i] = n;
    SetSlotLevel(i);
    if (SceneObject* e = Entry(n)) SetShown(e->FindChild("Texture"), false);
    break;
  }
  UpdateCharArtifact();
  SaveSlots();
}

// The number is read before the slot is cleared, because it tells which grid picture to show
// again. The slot is cleared before the redraw and the save, which read charArtifact. Other slots
// do not move up: {3, 7, 5} with k = 2 becomes {3, 0, 5}.
void ArtifactEquipManager::ClickCharArtifact(int k) {
  if (k < 1 || k > kArtifactWornSlots || charArtifact[k - 1] == 0) return;
  PlayEffectSound("sfx_se_ui_shop_tab_touch_01", 0.65f);
  const int n = charArtifact[k - 1];
  if (SceneObject* e = Entry(n)) SetShown(e->FindChild("Texture"), true);
  charArtifact[k - 1] = 0;
  UpdateCharArtifact();
  SetSlotLevel(k - 1);
  SaveSlots();
}

// A grid row is five places: from 12 the cursor goes to 17, and from 17, where 22 would pass the
// end, to the worn row. posArtifact stays at 17, so UpMenu returns to the same place.
void ArtifactEquipManager::DownMenu() {
  if (menuType == 1) return;
  if (posArtifact + 5 >= kArtifactTotal)
    menuType = 1;
  else
    posArtifact += 5;
  ChangeMenu();
}

void ArtifactEquipManager::UpMenu() {
  if (menuType == 1)
    menuType = 0;
  else if (posArtifact - 5 >= 0)
    posArtifact -= 5;
  ChangeMenu();
}

// Steps follow the numbering, not the row: right from place 4 goes to 5, the start of the next
// row. The last place holds instead of wrapping.
void ArtifactEquipManager::RightMenu() {
  if (menuType == 0)
    posArtifact = std::min(posArtifact + 1, kArtifactTotal - 1);
  else
    posCharArtifact = std::min(posCharArtifact + 1, kArtifactWornSlots - 1);
  ChangeMenu();
}

void ArtifactEquipManager::LeftMenu() {
  if (menuType == 0)
    posArtifact = std::max(posArtifact - 1, 0);
  else
    posCharArtifact = std::max(posCharArtifact - 1, 0);
  ChangeMenu();
}

void ArtifactEquipManager::ChangeMenu() {
  // Every place is dimmed, then the cursor's own place lights up.
  for (int n = 1; n <= kArtifactTotal; ++n)
    if (SceneObject* e = Entry(n)) SetTint(e->FindChild("Empty"), disableColor);
  for (int k = 1; k <= kArtifactWornSlots; ++k) SetTint(Select(k), disableColor);
  SceneObject* cur = GetCurrentObject();
  SetTint(menuType == 0 && cur ? cur->FindChild("Empty") : cur, activeColor);
}

void ArtifactEquipManager::ClickArtifact() {
  // Cursor places count from 0 and operation names from 1, so posArtifact 6 calls Click_7.
  const std::string op = menuType == 0 ? "Click_" + std::to_string(posArtifact + 1)
                                       : "ClickCharArtifact_" + std::to_string(posCharArtifact + 1);
  CallLater(op, 0);
}

SceneObject* ArtifactEquipManager::GetCurrentObject() const {
  return menuType == 0 ? Entry(posArtifact + 1) : Select(posCharArtifact + 1);
}

void ArtifactEquipManager::SetJoyPad() {
  if (!objArtifactEquip) return;
  SetShown(objArtifactEquip->FindChild("InfoButton/Button"), true);
  SetShown(objArtifactEquip->FindChild("InfoButton/Key"), false);
}

void ArtifactEquipManager::SetKeyPad() {}

// ---------------------------------------------------------------------------------------------------

void ArtifactTooltip::OnStart() {
  if (const GameManager* gm = GameManager::Instance()) saveTempString = gm->saveTempString;
}

// The artifact is found by comparing the widget's picture id with the run's textures. Blank ids
// are excluded, since an empty slot could otherwise match an artifact whose texture is not set.
// The level is read from the save at each call, so the text follows a level up.
std::string ArtifactTooltip::BuildText() const {
  const GameManager* gm = GameManager::Instance();
  const PictureWidget* picture = Object().Get<PictureWidget>();
  if (!gm || !picture) return {};
  int num = 0;
  for (int n = 1; n <= kArtifactTotal; ++n)
    if (gm->artifactTexture[n - 1] != PictureId{} && gm->artifactTexture[n - 1] == picture->PictureHandle())
      num = n;
  if (num == 0) return {};
  const int level =
      std::clamp(SecurePrefs::GetInt(keys::SlotKey(saveTempString, keys::ArtifactLevelName(num)), 0), 0,
                 kArtifactMaxLevel);
  return FormatTooltip(TextTable::Instance().Get("Artifact" + std::to_string(num) + "_Desc"), num, level);
}

void ArtifactTooltip::OnPress(bool down) {
  const GameManager* gm = GameManager::Instance();
  if (gm && gm->gameState == GameState::SHOP) return;
  if (down)
    ShowTooltipText(BuildText());
  else
    Tooltip::HideText();
}

void ArtifactTooltip::OnFrame(float) {
  ArtifactEquipManager* window = ArtifactEquipManager::Instance();
  if (!window || !window->IsOpened()) {
    // zShown_ limits this to a text that this tooltip put up with Z, so a closed window does not
    // keep wiping texts shown by others.
    if (zShown_) Tooltip::HideText();
    zShown_ = false;
    return;
  }
  const Input& input = GetEngine().GetInput();
  // The picture must be a direct child of the place GetCurrentObject returns; nested any deeper,
  // it would no longer answer the Z key.
  if (Object().Parent() != window->GetCurrentObject()) return;
  if (input.KeyDown(Key::Z)) {
    ShowTooltipText(BuildText());
    zShown_ = true;
  } else if (input.KeyUp(Key::Z)) {
    Tooltip::HideText();
    zShown_ = false;
  }
}

}  // namespace pellmoor
