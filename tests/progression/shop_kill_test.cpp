// A purchase and its saving are one frame's writes, and the store commits once a frame: a game killed at
// any moment while it buys item after item leaves, after the restart, gold and worn item that agree.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "core/CsvGrid.h"
#include "platform/prefs/PrefFiles.h"
#include "platform/prefs/PrefsTestSupport.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "play/GameSceneFixture.h"
#include "progression/ItemTabManager.h"

namespace pellmoor::testing {
namespace {

constexpr std::int64_t kStartGold = 1'000'000'000;

std::string ReadBuiltTable(const std::string& name) {
  std::ifstream in(BuildAssetDir() + "/tables/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class CommitEveryFrame final : public FrameStage {
 public:
  explicit CommitEveryFrame(SqlitePrefStore& store) : store_(store) {}
  void EndOfFrame(Engine&) override { store_.Commit(); }

 private:
  SqlitePrefStore& store_;
};

class ShopKillTest : public GameSceneFixture {
 protected:
  static std::string Key(std::string_view name) { return prefkeys::SlotKey(0, name); }

  // The child: the play scene on the real store, buying the next armor (and rolling its options) every
  // frame, until it is killed.
  [[noreturn]] void BuyUntilKilled(const std::string& db, int reportFd) {
    SqlitePrefStore store(db);
    SecurePrefs::SetStore(&store);
    CommitEveryFrame commit(store);
    engine().AddStage(&commit);
    Hand(0, 0);
    SecurePrefs::SetString(Key(prefkeys::slot::kGameState), prefkeys::kGameStateContinue);
    if (SecurePrefs::GetLong(Key(prefkeys::slot::kGold), -1) < 0)
      SecurePrefs::SetLong(Key(prefkeys::slot::kGold), kStartGold);
    SecurePrefs::SetInt(Key(prefkeys::slot::kGem), 1'000'000);
    Start();
    Gm().windows->OpenShop();
    Frames(1);
    ItemTabManager* items = ItemTabManager::Instance();
    if (!items) _exit(3);
    items->SelectArmor();
    char ready = 1;
    if (write(reportFd, &ready, 1) != 1) _exit(4);
    for (;;) {
      items->ClickUp();
      items->AddOption();
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
  }
};

TEST_F(ShopKillTest, AKillBetweenPayingAndSavingNeverLosesOrDuplicates) {
  constexpr int kKills = 12;
  ScratchDir dir;
  const std::string db = PrefsDatabasePath(dir.Path());
  std::mt19937 random(20261224);
  std::uniform_int_distribution<int> delayMs(0, 40);
  int lastArmor = 2500;
  for (int kill = 0; kill < kKills; ++kill) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      BuyUntilKilled(db, fds[1]);
    }
    close(fds[1]);
    char ready = 0;
    ASSERT_EQ(read(fds[0], &ready, 1), 1) << "the buyer did not start";
    close(fds[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    SqlitePrefStore store(db);
    SecurePrefs::SetStore(&store);
    const int armor = SecurePrefs::GetInt(Key("armor"), -1);
    const std::int64_t gold = SecurePrefs::GetLong(Key(prefkeys::slot::kGold), -1);
    ASSERT_GE(armor, lastArmor);
    std::int64_t spent = 0;
    const std::vector<ITEM> items = LoadItemData(CsvGrid::Split(ReadBuiltTable("item.csv")));
    for (int id = 2501; id <= armor; ++id) spent += FindItem(items, id).price;
    EXPECT_EQ(gold, kStartGold - spent) << "after kill " << kill << " wearing " << armor;
    // The options saved belong to the armor worn: a new armor starts without any.
    const int option = SecurePrefs::GetInt(Key("armorOption1"), 0);
    const ITEM row = FindItem(items, armor);
    EXPECT_TRUE(option == 0 || (option >= row.data3 && option <= row.data4)) << option << " on " << armor;
    lastArmor = armor;
    SecurePrefs::SetStore(nullptr);
  }
  EXPECT_GT(lastArmor, 2501) << "the kills came too early to test anything";
}

}  // namespace
}  // namespace pellmoor::testing
