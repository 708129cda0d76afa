// The headless player's artifacts: when the three best artifacts it owns are not the ones it wears (after
// a win, or a run loaded so), it pauses, opens the artifact window from the pause window, takes off what
// it no longer wants, taps the wanted ones into the free slots, closes the window and resumes, one tap
// at a time as a player would.
#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "autoplay/AutoPlay.h"
#include "platform/engine/Random.h"
#include "play/GameManager.h"
#include "play/PlayWindows.h"
#include "progression/ArtifactKeeper.h"
#include "progression/ArtifactWindow.h"

namespace pellmoor {

namespace {

constexpr double kRetrySeconds = 20;  // after a pause that was refused (the stage title, a presentation)

// What it prefers among artifacts of the same level: those that hit harder and earn more first.
constexpr std::array<int, kArtifactTotal> kPreference = {3,  1,  4, 7,  15, 6, 5,  14, 20, 16,
                                                         18, 12, 2, 17, 8,  9, 10, 11, 13, 19};

SceneObject* ShownAt(SceneObject* root, std::string_view path) {
  if (!root || !root->ActiveInScene()) return nullptr;
  SceneObject* o = path.empty() ? root : root->FindChild(path);
  return o && o->ActiveInScene() ? o : nullptr;
}

// The three best owned artifacts, by level, then by preference; fewer when fewer are owned.
std::array<int, kArtifactWornSlots> BestThree(const GameManager& gm) {
  const ArtifactLevel& levels = ArtifactKeeper::Get().Levels();
  std::array<int, kArtifactWornSlots> best{};
  std::array<int, kArtifactTotal> order = kPreference;
  // A stable insertion sort: this runs every frame, and std::stable_sort takes a buffer from the heap.
  const auto level = [&](int num) { return std::max(1, levels.Of(num)); };
  for (std::size_t i = 1; i < order.size(); ++i)
    for (std::size_t j = i; j > 0 && level(order[j]) > level(order[j - 1]); --j)
      std::swap(order[j], order[j - 1]);
  std::size_t n = 0;
  for (int num : order)
    if (n < best.size() && IsOwned(gm.artifact, num)) best[n++] = num;
  return best;
}

bool Wanted(const std::array<int, kArtifactWornSlots>& best, int num) {
  return num > 0 && std::find(best.begin(), best.end(), num) != best.end();
}

bool Wears(const std::array<int, kArtifactWornSlots>& worn, int num) {
  return std::find(worn.begin(), worn.end(), num) != worn.end();
}

}  // namespace

bool AutoPlayer::HandleArtifacts(Engine& engine, GameManager& gm, double now) {
  ArtifactEquipManager* window = ArtifactEquipManager::Instance();
  if (!window || !window->objArtifactEquip) return false;
  Random& rnd = engine.GetRandom();
  auto tap = [&](SceneObject* o) {
    Tap(engine, WorldToPixels(o->Position()));
    nextAction_ = now + rnd.Range(0.3f, 0.6f);
    return true;
  };
  if (window->IsOpened()) {
    const std::array<int, kArtifactWornSlots> best = BestThree(gm);
    SceneObject* root = window->objArtifactEquip;
    const std::array<int, kArtifactWornSlots>& worn = window->charArtifact;
    for (int k = 0; k < kArtifactWornSlots; ++k)
      if (worn[k] != 0 && !Wanted(best, worn[k]))
        if (SceneObject* slot = ShownAt(root, "Slot" + std::to_string(k + 1))) return tap(slot);
    const bool free = Wears(worn, 0);
    for (int num : best)
      if (free && num > 0 && !Wears(worn, num))
        if (SceneObject* entry = ShownAt(root, "Grid/" + std::to_string(num) + "/Texture")) {
          ++artifactTaps;
          return tap(entry);
        }
    wearing_ = false;
    if (SceneObject* close = ShownAt(root, "CloseButton")) return tap(close);
    window->CloseArtifactInven();  // what the close button does
    return true;
  }
  SceneObject* pause = gm.windows->objPause;
  if (gm.gameState == GameState::PAUSE && pauseForArtifacts_) {
    if (wearing_)
      if (SceneObject* open = ShownAt(pause, "ArtifactButton")) return tap(open);
    pauseForArtifacts_ = false;
    if (SceneObject* resume = ShownAt(pause, "ResumeButton")) return tap(resume);
    return false;
  }
  if (gm.gameState != GameState::PLAY || gm.isGetArtifact || now < artifactRetryAt_) return false;
  const std::array<int, kArtifactWornSlots> best = BestThree(gm);
  std::array<int, kArtifactWornSlots> worn{};
  std::copy(gm.charArtifact.begin(), gm.charArtifact.end(), worn.begin());
  bool same = true;
  for (int num : best) same = same && (num == 0 || Wears(worn, num));
  if (same) return false;
  SceneObject* button = gm.objMainUI ? ShownAt(gm.objMainUI, "PauseButton") : nullptr;
  if (!button) return false;
  artifactRetryAt_ = now + kRetrySeconds;
  pauseForArtifacts_ = true;
  wearing_ = true;
  return tap(button);
}

}  // namespace pellmoor
