// The local ad service keeps the player's consent answer in a file of its own: it is asked once, kept
// across starts, written whole or not at all, and a file that holds anything but a clean answer asks again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/services/Ads.h"

namespace pellmoor {
namespace {

namespace fs = std::filesystem;

class AdConsentTest : public ::testing::Test {
 protected:
  AdConsentTest() {
    dir_ = fs::temp_directory_path() /
           ("pellmoor-consent-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~AdConsentTest() override { fs::remove_all(dir_); }

  // A service as the game starts it, reading the answer from the folder's consent file.
  AdConsent StartedConsent(LocalAdService& ads) {
    ads.Configure(AdsBehaviour::Normal, "", File().string());
    ads.Initialize(true, "test");
    return ads.Consent();
  }
  fs::path File() const { return dir_ / "ads-consent"; }

  fs::path dir_;
};

TEST_F(AdConsentTest, TheAnswerIsKeptAcrossStartsAndAskedOnlyOnce) {
  {
    LocalAdService first;
    EXPECT_EQ(StartedConsent(first), AdConsent::Unknown);
    bool asked = false;
    first.RequestConsent([&](AdConsent) { asked = true; });
    EXPECT_TRUE(first.ConsentAsked());
    first.AnswerConsent(AdConsent::NonPersonalized);
    EXPECT_FALSE(first.ConsentAsked());
  }
  EXPECT_FALSE(fs::exists(File().string() + ".tmp")) << "nothing half written is left beside it";
  LocalAdService next;
  EXPECT_EQ(StartedConsent(next), AdConsent::NonPersonalized);
  next.RequestConsent([](AdConsent) {});
  EXPECT_FALSE(next.ConsentAsked()) << "a kept answer is not asked again";
}

TEST_F(AdConsentTest, AFileWithoutACleanAnswerAsksAgain) {
  for (const char* text : {"", "0\n", "3\n", "personalized\n", "-1\n"}) {
    SCOPED_TRACE(text);
    std::ofstream(File(), std::ios::trunc) << text;
    LocalAdService ads;
    EXPECT_EQ(StartedConsent(ads), AdConsent::Unknown);
  }
}

}  // namespace
}  // namespace pellmoor
