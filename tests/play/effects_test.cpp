// What play makes heard and shown: the sound effects of the warning and the
// bursts (number, volume, pan, rate and the order of their random draws), the
// strict bounds of capture, ring size and the field margins, and where and in
// which colour play's texts stand.
#include <functional>

#include "framework/assets.h"
#include "framework/progress.h"
#include "framework/settings.h"
#include "parkmiller.h"
#include "platform/audio.h"
#include "platform/font.h"
#include "platform/random.h"
#include "platform/text.h"
#include "playfield.h"

namespace {

// One effect as the audio layer was told it: sound, volume, pan and rate.
struct Heard {
  int sound;
  float volume, pan, rate;
};

std::vector<Heard> EffectsHeard() {
  std::vector<Heard> out;
  int channel = 0;
  for (const auto& c : headless::SoundCalls()) {
    if (c.op == "cue") {
      out.push_back({c.sound, -1, -9, -1});
      channel = c.channel;
    } else if (!out.empty() && c.channel == channel) {
      if (c.op == "volume") out.back().volume = c.value;
      if (c.op == "pan") out.back().pan = c.value;
      if (c.op == "rate") out.back().rate = c.value;
    }
  }
  return out;
}

class PlaySounds : public Playfield {
 protected:
  void SetUp() override {
    Playfield::SetUp();
    Options[OPT_MASTER_VOLUME] = 80;
    Options[OPT_EFFECTS_VOLUME] = 50;
    for (int n = 2; n <= 8; ++n) {
      sfx[n] = LoadSound(std::string(TEST_FILES_DIR) + "/" GAME_SERIAL_DIR "/00" + std::to_string(n) + ".wav");
      ASSERT_NE(sfx[n], 0) << n;
    }
    headless::ClearSoundCalls();
  }
};

// The burst's four draws in their order: pan, rate, effect number, second rate.
std::vector<Heard> BurstSounds(ParkMiller& pm, float volume) {
  const float pan = static_cast<float>(pm.Range(-1, 1));
  const float rate = static_cast<float>(pm.Range(0.7f, 1.3f));
  const int number = pm.Int(3, 7);
  const float rate2 = static_cast<float>(pm.Range(0.7f, 1.3f));
  return {{sfx[number], volume * 0.5f, pan, rate}, {sfx[2], volume, 0, rate2}};
}

TEST_F(PlaySounds, WarningAndBurstsSoundAsTheyShould) {
  const float volume = 0.5f * 0.8f;  // effects 50 % of master 80 %
  struct Case {
    const char* name;
    std::function<void()> place;
    int bursts;  // each burst plays two effects from the seeded draws
    bool warning;
  } cases[] = {
      {"warning one frame before the hole shows", [] { AddHole(500, 500, 4, 32, -6); }, 0, true},
      {"no warning a frame earlier", [] { AddHole(500, 500, 4, 32, -7); }, 0, false},
      {"own colour captured",
       [] {
         AddHole(400, 300, 1, 32);
         AddBall(410, 300, 1, 1);
       },
       1, false},
      {"shrunk below the burst size",
       [] {
         AddHole(300, 300, 4, 8.01f);
         AddBall(302, 300, 1, 1);
       },
       1, false},
      {"two holes burst in one frame",
       [] {
         AddHole(300, 300, 1, 32);
         AddBall(301, 300, 1, 1);
         AddHole(900, 700, 5, 32);
         AddBall(901, 700, 5, 1);
       },
       2, false},
  };
  // several seeds, so that every effect number and a spread of pans and rates come up
  for (const int seed : {4242, 17, 123457, 2024, 31337, 8, 65535, 900001}) {
    for (const auto& c : cases) {
      ClearList(holes);
      ClearList(balls);
      headless::ClearSoundCalls();
      c.place();
      SeedRnd(seed);
      ParkMiller pm;
      pm.Seed(seed);
      std::vector<Heard> expected;
      if (c.warning) expected.push_back({sfx[8], volume, 0, 1});
      for (int b = 0; b < c.bursts; ++b)
        for (const Heard& h : BurstSounds(pm, volume)) expected.push_back(h);
      HolesPass(gs);
      const std::vector<Heard> heard = EffectsHeard();
      ASSERT_EQ(heard.size(), expected.size()) << c.name << ", seed " << seed;
      for (size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(heard[i].sound, expected[i].sound) << c.name << ", seed " << seed << ", effect " << i;
        EXPECT_FLOAT_EQ(heard[i].volume, expected[i].volume) << c.name << ", seed " << seed << ", effect " << i;
        EXPECT_FLOAT_EQ(heard[i].pan, expected[i].pan) << c.name << ", seed " << seed << ", effect " << i;
        EXPECT_FLOAT_EQ(heard[i].rate, expected[i].rate) << c.name << ", seed " << seed << ", effect " << i;
      }
      EXPECT_EQ(RndSeed(), pm.state) << c.name << ", seed " << seed << ": the draws taken";
    }
  }
}

// Silence changes no draw: the burst takes its four draws with effects off.
TEST_F(PlaySounds, MutedBurstTakesTheSameDraws) {
  Options[OPT_EFFECTS_VOLUME] = 0;
  AddHole(400, 300, 1, 32);
  AddBall(410, 300, 1, 1);
  SeedRnd(99);
  HolesPass(gs);
  ParkMiller pm;
  pm.Seed(99);
  BurstSounds(pm, 0);
  EXPECT_EQ(RndSeed(), pm.state);
  EXPECT_TRUE(EffectsHeard().empty());
}

using Bounds = Playfield;

// A ball is caught only while its distance is below the capture radius
// (size x 1.4, at least 12); a hole of exactly 8 still bursts into twenty.
TEST_F(Bounds, CaptureRadiusAndRingSize) {
  struct Case {
    const char* name;
    float size, ballX;  // hole of colour 1 at (300, 300), its own-colour ball on that row
    int ballsAfter;     // 1: the ball is still there; else the ring that replaced it
    bool holeStays;
  } cases[] = {
      {"on the radius of 12", 8.2f, 312.0f, 1, true},       {"just inside 12", 8.2f, 311.99f, 20, true},
      {"on the radius of size x 1.4", 20, 328.0f, 1, true}, {"just inside size x 1.4", 20, 327.99f, 20, true},
      {"exactly 8 gives twenty", 8, 305, 20, true},         {"just below 8 gives ten and goes", 7.99f, 305, 10, false},
  };
  for (const auto& c : cases) {
    ClearList(holes);
    ClearList(balls);
    score = 0;
    auto h = AddHole(300, 300, 1, c.size);
    h->vorr = 0;  // no pull: the ball stays where it was put
    AddBall(c.ballX, 300, 1, 1);
    HolesPass(gs);
    EXPECT_EQ(score > 0, c.ballsAfter > 1) << c.name << ": caught";
    EXPECT_EQ(CountList(balls), c.ballsAfter) << c.name;
    EXPECT_EQ(CountList(holes) == 1, c.holeStays) << c.name;
  }
}

// A drifting hole turns back only once it is past a margin of 50 units from
// an edge; on the margin itself it goes on.
TEST_F(Bounds, FieldMarginsTurnADriftingHole) {
  struct Case {
    const char* name;
    float x, y, gx, gy;  // before the move
    float gxAfter, gyAfter;
  } cases[] = {
      {"reaches the left margin", 53, 500, -3, 0, -3, 0},  {"passes the left margin", 52.9f, 500, -3, 0, 3, 0},
      {"reaches the right margin", 1227, 500, 3, 0, 3, 0}, {"passes the right margin", 1227.1f, 500, 3, 0, -3, 0},
      {"reaches the top margin", 500, 52, 0, -2, 0, -2},   {"passes the top margin", 500, 51.9f, 0, -2, 0, 2},
      {"reaches the bottom margin", 500, 908, 0, 2, 0, 2}, {"passes the bottom margin", 500, 908.1f, 0, 2, 0, -2},
      {"passes a corner", 51, 909, -2, 2, 2, -2},
  };
  for (const auto& c : cases) {
    ClearList(holes);
    auto h = AddHole(c.x, c.y, 4, 32);
    h->gx = c.gx;
    h->gy = c.gy;
    HolesPass(gs);
    EXPECT_FLOAT_EQ(h->gx, c.gxAfter) << c.name;
    EXPECT_FLOAT_EQ(h->gy, c.gyAfter) << c.name;
  }
}

// ---- play's texts ---------------------------------------------------------------

class PlayTexts : public Playfield {
 protected:
  void SetUp() override {
    Playfield::SetUp();
    const std::string font = std::string(TEST_FILES_DIR) + "/Common/" + MainFont + ".ttf";
    for (int step : {4, 6, 8}) {
      Fontb[step] = LoadImageFont(font, 10 + 8 * step);  // a size of its own per step
      ASSERT_NE(Fontb[step], 0);
    }
  }
};

struct TextAt {
  const char* text;
  int x, y;  // centre of the text
  int step;  // Fontb step of family 1
  int r, g, b;
  float alpha;
};

void ExpectCentredTexts(const std::vector<headless::DrawRecord>& draws, const std::vector<TextAt>& table,
                        const char* where) {
  for (const auto& t : table) {
    const headless::DrawRecord* d = nullptr;
    for (const auto& rec : draws)
      if (rec.kind == headless::DrawKind::Text && rec.text == t.text) d = &rec;  // the last one drawn
    ASSERT_NE(d, nullptr) << where << ": " << t.text;
    SetImageFont(d->font);
    EXPECT_EQ(static_cast<int>(d->x) + TextWidth(t.text) / 2, t.x) << where << ": " << t.text;
    EXPECT_EQ(static_cast<int>(d->y) + TextHeight(t.text) / 2, t.y) << where << ": " << t.text;
    EXPECT_EQ(d->font, Fontb[t.step]) << where << ": " << t.text;
    EXPECT_EQ(d->red, t.r) << where << ": " << t.text;
    EXPECT_EQ(d->green, t.g) << where << ": " << t.text;
    EXPECT_EQ(d->blue, t.b) << where << ": " << t.text;
    EXPECT_FLOAT_EQ(d->alpha, t.alpha) << where << ": " << t.text;
  }
}

TEST_F(PlayTexts, PlacesFontsAndColours) {
  score = 1234;
  gs.shots = 3;
  gs.lives = 2;
  gs.par = 5;
  gs.refill = 9;
  gs.roundshots = 6;  // 3 used, 2 under par
  struct Case {
    const char* where;
    std::function<void()> draw;
    std::vector<TextAt> texts;
  } cases[] = {
      {"heads-up line", [this] { HeadsUp(gs); }, {{"03 (2) 0000001234", 640, 16, 4, 255, 255, 255, 1}}},
      {"level complete",
       [this] { LevelComplete(gs); },
       {{"Level Complete", 640, 380, 6, 180, 255, 180, 1},
        {"Shot Bonus", 640, 480, 6, 180, 180, 255, 1},
        {"300", 640, 530, 6, 180, 180, 255, 1},
        {"Level took 3 shots (Par : 5)", 640, 680, 4, 255, 180, 180, 1},
        {"Next level : 9 extra shots", 640, 760, 4, 255, 255, 180, 1},
        {"2 under par", 640, 800, 4, 255, 255, 180, 1}}},
      {"out of shots",
       [this] {
         gs.shots = 0;
         AddHole(500, 500, 4, 32);
         ListAddLast(tails, std::make_shared<il>());  // a trail still fading: no restart yet
         RestartStep(gs);
       },
       {{"Too Bad", 640, 380, 6, 180, 255, 180, 1}, {"Restarting Round", 640, 480, 6, 180, 180, 255, 1}}},
      {"cleared with the last shot",
       [this] {
         gs.shots = 0;
         ClearList(holes);
         RestartStep(gs);
       },
       {{"*Phew*", 640, 430, 6, 180, 255, 180, 0.5f}}},
      {"game over", [] { GameOverBanner(); }, {{"Game Over", 640, 480, 8, 255, 255, 0, 1}}},
  };
  for (const auto& c : cases) {
    CLS3d(0);
    c.draw();
    // the banner presents its frame itself
    const auto& draws = std::string(c.where) == "game over" ? headless::LastFrameDraws() : headless::CurrentDraws();
    ExpectCentredTexts(draws, c.texts, c.where);
  }
}

}  // namespace
