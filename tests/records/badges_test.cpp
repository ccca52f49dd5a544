// Badge bits and the badge award: its bit, its comment line and its sound on
// the shared effect channels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/assets.h"
#include "framework/framework.h"
#include "framework/progress.h"
#include "framework/settings.h"
#include "platform/audio.h"
#include "platform/headless/headless.h"
#include "records/records.h"

namespace {

TEST(Badges, SetFlagReplacesOneBitAndClearsTheTopTwo) {
  struct Case {
    int flags, n, v, want;
  };
  // Badge n lives in bit n - 1, so setting badge 2 in 5 (binary 101) gives 7. Bits 30 and 31
  // belong to no badge and come back cleared even when n is out of range: 0xC0000003 with n = 0
  // gives 3.
  const Case cases[] = {
      {0, 1, 1, 1},
      {1, 1, 0, 0},
      {5, 2, 1, 7},
      {7, 2, 0, 5},
      {4, 3, 1, 4},  // already set: not added twice
      {0, 30, 1, 1 << 29},
      {static_cast<int>(0xC0000000u), 1, 1, 1},
      {static_cast<int>(0xFFFFFFFFu), 30, 0, 0x1FFFFFFF},
      // badge numbers outside 1..30 touch no badge bit
      {static_cast<int>(0xC0000003u), 0, 1, 3},
      {static_cast<int>(0xC0000003u), 31, 1, 3},
      {3, -4, 1, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(SetFlag(c.flags, c.n, c.v), c.want) << c.flags << " n " << c.n << " v " << c.v;
}

TEST(Badges, GetFlagReadsOneBit) {
  struct Case {
    int flags, n, want;
  };
  // With -1 every bit is set, so the zeros for 0, 31 and 99 can only come from the range check on
  // n, not from the bits.
  const Case cases[] = {
      {4, 3, 1}, {4, 2, 0}, {1, 1, 1}, {1 << 29, 30, 1}, {-1, 30, 1}, {-1, 0, 0}, {-1, 31, 0}, {-1, 99, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(GetFlag(c.flags, c.n), c.want) << c.flags << " n " << c.n;
}

class BadgeAward : public ::testing::Test {
 protected:
  // The resets come first because the values set after them must survive. The sound log is cleared
  // last, so that it holds only what the test itself causes.
  void SetUp() override {
    headless::Reset();
    ResetFrameworkState();
    ResetRecords();
    GameBadges = 16;
    Mybadges = 0;
    Options[OPT_MASTER_VOLUME] = 50;
    Options[OPT_EFFECTS_VOLUME] = 80;
    BadgeGet = LoadSound(TEST_FILES_DIR "/Common/badgeget.wav");
    ASSERT_NE(BadgeGet, 0);
    headless::ClearSoundCalls();
  }
  // These are globals that outlive the fixture, so they are zeroed for whichever test runs next.
  void TearDown() override {
    BadgeGet = 0;
    GameBadges = 0;
    Mybadges = 0;
  }
  static std::vector<std::string> Comments() {
    std::vector<std::string> out;
    comments.Each([&](const std::shared_ptr<ment>& m) { out.push_back(m->txt); });
    return out;
  }
  static std::vector<std::string> Ops() {
    std::vector<std::string> out;
    for (const auto& c : headless::SoundCalls()) out.push_back(c.op);
    return out;
  }
};

TEST_F(BadgeAward, SetsTheBitOnceRaisesACommentEachTimeAndPlaysTheSound) {
  BadgeT[3] = "Sharp";
  GiveBadge(3);
  GiveBadge(3);
  EXPECT_EQ(Mybadges, 4);
  const auto lines = Comments();
  ASSERT_EQ(lines.size(), 2u);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(lines[0].rfind("Sharp : ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], lines[0]);
  GiveBadge(16);
  EXPECT_EQ(Mybadges, 4 | (1 << 15));
  EXPECT_EQ(LChan, 23);  // three sounds from slot 21 on

  // the first award: a fresh channel in slot 21, the sound cued paused, then
  // the effect volume (80 % of 50 %), centred, at its recorded rate, resumed
  std::vector<headless::SoundCall> first;
  // The log holds three awards. The first one ends where the second "alloc" begins; the check for
  // an empty list lets its own "alloc" through.
  for (const auto& c : headless::SoundCalls()) {
    if (!first.empty() && c.op == "alloc") break;
    first.push_back(c);
  }
  std::vector<std::string> ops;
  for (const auto& c : first) ops.push_back(c.op);
  EXPECT_EQ(ops, (std::vector<std::string>{"alloc", "cue", "volume", "pan", "rate", "resume"}));
  // Fatal, because the lines below index into the list.
  ASSERT_EQ(first.size(), 6u);
  EXPECT_EQ(first[1].sound, BadgeGet);
  EXPECT_EQ(first[1].channel, Channel[21]);
  EXPECT_FLOAT_EQ(first[2].value, 0.4f);
  EXPECT_FLOAT_EQ(first[3].value, 0.0f);
  EXPECT_FLOAT_EQ(first[4].value, 1.0f);
}

TEST_F(BadgeAward, TheRotationWrapsFromTheLastEffectSlot) {
  // The slot number advances before it is used, so from 255 the award lands on 20, the lowest
  // effect slot.
  LChan = 255;
  GiveBadge(1);
  EXPECT_EQ(LChan, 20);
  // An empty slot holds 0, so a cue on channel 0 would otherwise pass for a match.
  ASSERT_NE(Channel[20], 0);
  bool cuedThere = false;
  for (const auto& c : headless::SoundCalls()) cuedThere |= c.op == "cue" && c.channel == Channel[20];
  EXPECT_TRUE(cuedThere);
}

TEST_F(BadgeAward, WithoutTheSoundOnlyTheBitAndTheComment) {
  BadgeGet = 0;
  // A value away from the starting 20, so that either an advance or a reset would show.
  LChan = 100;
  GiveBadge(5);
  EXPECT_EQ(Mybadges, 16);
  EXPECT_EQ(Comments().size(), 1u);
  EXPECT_EQ(LChan, 100);
  EXPECT_TRUE(Ops().empty());
  for (int slot = 20; slot <= 255; ++slot) EXPECT_EQ(Channel[slot], 0) << slot;
}

TEST_F(BadgeAward, NumbersOutsideTheGamesBadgesDoNothing) {
  // 17 and 30 are valid bits for SetFlag, so only the limit of 16 in GameBadges can turn them
  // down. The last entry is the smallest int, spelled as a subtraction because 2147483648 does not
  // fit an int.
  for (int n : {0, -1, 17, 30, 31, 1000, -2147483647 - 1}) GiveBadge(n);
  EXPECT_EQ(Mybadges, 0);
  EXPECT_TRUE(Comments().empty());
  EXPECT_TRUE(Ops().empty());
  EXPECT_EQ(LChan, 20);
  // the bound is the game's own count
  GameBadges = 4;
  // Badge 5 is accepted when the count is 16; with 4 it is refused, while 4 itself still counts
  // and sets bit 3, value 8.
  GiveBadge(5);
  EXPECT_EQ(Mybadges, 0);
  GiveBadge(4);
  EXPECT_EQ(Mybadges, 8);
}

}  // namespace
