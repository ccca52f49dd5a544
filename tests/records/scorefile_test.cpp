// The score file: what the writer puts on disk, what the reader makes of
// sound and damaged files, the atomic replace, and the newest-first order.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "framework/progress.h"
#include "framework/settings.h"
#include "platform/files.h"
#include "records/records.h"
#include "tests/support/as_user.h"

namespace {

// Used as a positional literal in the tests, so the member order matters: it is the order of the
// eight fields on a record line, then the best line. {5, "Ann", 1, 100, 0, 1, 0, 0, {1, 2}} stands
// for "5|Ann|1|100|0|1|0|0" followed by "1|2". Swapping two int members would still compile and
// shift the meaning of the cases.
struct Rec {
  std::int64_t score = 0;
  std::string name;
  int badges = 0;
  std::int64_t ts = 0;
  int level = 0, mode = 0, flags = 0, quit = 0;
  std::vector<int> best;  // Best[1..]; the rest 0
};

// Slot 0 of Best is not set here: best[0] lands in Best[1], best[29] in Best[30], and values past
// the thirtieth are dropped.
std::shared_ptr<Scores> Make(const Rec& r) {
  auto s = std::make_shared<Scores>();
  s->Score = r.score;
  s->Name = r.name;
  s->Badges = r.badges;
  s->Timestamp = r.ts;
  s->Level = r.level;
  s->GameMode = r.mode;
  s->GameFlags = r.flags;
  s->Quit = r.quit;
  for (size_t k = 0; k < r.best.size() && k < 30; ++k) s->Best[k + 1] = r.best[k];
  return s;
}

// Uses EXPECT rather than ASSERT so that one run shows every field that differs. A short best list
// stands for trailing zeros: {1, 0, 3} wants Best[1] = 1, Best[3] = 3 and 0 in slots 2 and 4 to
// 30.
void ExpectRecord(const Scores& s, const Rec& r, const std::string& where) {
  SCOPED_TRACE(where);
  EXPECT_EQ(s.Score, r.score);
  EXPECT_EQ(s.Name, r.name);
  EXPECT_EQ(s.Badges, r.badges);
  EXPECT_EQ(s.Timestamp, r.ts);
  EXPECT_EQ(s.Level, r.level);
  EXPECT_EQ(s.GameMode, r.mode);
  EXPECT_EQ(s.GameFlags, r.flags);
  EXPECT_EQ(s.Quit, r.quit);
  EXPECT_EQ(s.Best[0], 0);
  for (int k = 1; k <= 30; ++k) {
    int want = k <= static_cast<int>(r.best.size()) ? r.best[k - 1] : 0;
    EXPECT_EQ(s.Best[k], want) << "Best[" << k << "]";
  }
}

void ExpectList(const std::vector<Rec>& want) {
  auto got = Highscores.ToVector();
  // A wrong count must end the helper here, because the loop indexes got by want's size. The
  // ASSERT leaves this function alone; the calling test goes on.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) ExpectRecord(*got[i], want[i], "record " + std::to_string(i));
}

// Each test runs with a fresh temp folder as its current directory, so a bare "scores.dat" is the
// file under test. Highscores, MyName and GameDir are globals that outlive a test, which is why
// they are put back around it.
class ScoreFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/scorefile_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    back_ = CurrentDir();
    ASSERT_TRUE(ChangeDir(dir_));
    ResetRecords();
    MyName = "Player";
  }
  void TearDown() override {
    // One test points GameDir into the folder deleted below; left set, it would send the next
    // test's saves there.
    GameDir.clear();
    ResetRecords();
    MyName = "Player";
    // The process steps out before the folder goes; otherwise the next SetUp would ask for the
    // current directory from inside a deleted one.
    ChangeDir(back_);
    std::filesystem::remove_all(dir_);
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  // Replaces the whole file. The stream closes on return, so the bytes are on disk before the
  // caller loads or saves.
  void WriteRaw(const std::string& bytes) const {
    std::ofstream out(Path("scores.dat"), std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  std::string ReadRaw() const {
    std::ifstream in(Path("scores.dat"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) out.push_back(e.path().filename());
    return out;
  }

  std::string dir_, back_;
};

std::string Bests1To30() {
  std::string s;
  for (int k = 1; k <= 30; ++k) s += (k > 1 ? "|" : "") + std::to_string(k);
  return s;
}

TEST_F(ScoreFile, WriterPutsTwoCrLfLinesPerRecordNewestFirst) {
  // The older record (456) is added before the newer one (999), yet the file must start with the
  // newer: the save does the ordering, the test does not sort. The empty best list must still come
  // out as thirty zeros.
  Highscores.AddLast(Make({123, "Ann", 5, 456, 1, 2, 3, 1, {}}));
  std::vector<int> b;
  for (int k = 1; k <= 30; ++k) b.push_back(k);
  Highscores.AddLast(Make({-9, "Bo b", 0, 999, 0, 0, 0, 0, b}));
  SaveScores();
  std::string zeros = "0";
  for (int k = 2; k <= 30; ++k) zeros += "|0";
  EXPECT_EQ(ReadRaw(),
            "-9|Bo b|0|999|0|0|0|0\r\n" + Bests1To30() + "\r\n" + "123|Ann|5|456|1|2|3|1\r\n" + zeros + "\r\n");
}

TEST_F(ScoreFile, GoesIntoTheGameFolderOrNowhere) {
  const std::string game = Path("217");
  std::filesystem::create_directory(game);
  GameDir = game + "/";
  Highscores.AddLast(Make({77, "Cy", 0, 1, 0, 0, 0, 0, {}}));
  SaveScores();  // from the folder above the game's
  EXPECT_EQ(FileType(game + "/scores.dat"), FILETYPE_FILE);
  EXPECT_EQ(FileType(Path("scores.dat")), FILETYPE_NONE);

  // A game folder that is gone: nothing is written where the process stands.
  ASSERT_TRUE(ChangeDir(dir_));
  // This folder is not created, so the save has no valid place to go. The checks below want
  // neither a fallback file in the current folder nor the missing folder made on the way.
  GameDir = Path("gone") + "/";
  SaveScores();
  EXPECT_EQ(FileType(Path("scores.dat")), FILETYPE_NONE);
  EXPECT_EQ(FileType(Path("gone")), FILETYPE_NONE);
}

TEST_F(ScoreFile, EmptyListWritesEmptyFile) {
  // The old line is no record, so there is nothing to carry over and the save of an empty list
  // must still clear it out.
  WriteRaw("old contents\r\n");
  SaveScores();
  // Checked before the contents, because ReadRaw also gives "" for a file that does not exist.
  EXPECT_EQ(FileType("scores.dat"), FILETYPE_FILE);
  EXPECT_EQ(ReadRaw(), "");
}

TEST_F(ScoreFile, RoundTripKeepsEveryField) {
  std::vector<int> best;
  for (int k = 1; k <= 30; ++k) best.push_back(k * 1000 + k);
  // Listed newest first already (5000000000, 300, -20), so the same list serves as input and as
  // expected result. The first stamp does not fit 32 bits, and the names hold Latin-1 bytes and an
  // empty string.
  std::vector<Rec> recs = {
      {INT64_MAX, "J\xF6rg \xE9\xFF", INT_MAX, 5000000000LL, 7, 2, 9, 1, best},
      {-42, "Ann", 0, 300, 0, 0, 0, 0, {1, 0, 3}},
      {0, "", 65535, -20, 3, 1, 0, 0, {}},
  };
  for (const auto& r : recs) Highscores.AddLast(Make(r));
  SaveScores();
  ResetRecords();
  LoadScores();
  ExpectList(recs);
  // Loading also sets MyName, from the first record in the file, which after our own save is the
  // newest.
  EXPECT_EQ(MyName, recs[0].name);
}

TEST_F(ScoreFile, RoundTripTrimsNamesAndTurnsSmallFieldsPositive) {
  // Score and timestamp keep their minus signs through save and load. Badges, level, mode, flags,
  // quit and the bests come back as magnitudes, -3 as 3 and -7 as 7, and the blanks and the tab
  // around the name are gone.
  Highscores.AddLast(Make({-5, "  Dee\t", -3, -100, -1, -2, -4, -1, {-7, 8}}));
  SaveScores();
  ResetRecords();
  LoadScores();
  ExpectList({{-5, "Dee", 3, -100, 1, 2, 4, 1, {7, 8}}});
}

TEST_F(ScoreFile, NamesThatWouldBreakTheFormatAreMadeSafe) {
  // each name between two plain neighbours: it reads back with its own
  // eight fields and the neighbours stay as they were
  struct Case {
    std::string name, back;
  };
  // A bar becomes a slash and a control code, DEL included, becomes one blank, so CR LF gives two.
  // Trimming comes on top: "\x01\x1F" turns into blanks and reads back empty. Bytes from 0x80 up
  // pass through. The name with a NUL is built with an explicit length, since the literal would
  // otherwise end at that byte.
  const Case cases[] = {
      {"a|b\r\nc", "a/b  c"},
      {"|||", "///"},
      {"x\ty\x1Bz\x7F!", "x y z !"},
      {std::string("n\0ul", 4) + "l", "n ull"},
      {"\x01\x1F", ""},
      {"caf\xE9 \x80\xFF", "caf\xE9 \x80\xFF"},
      {std::string(100 * 1024, 'n'), std::string(100 * 1024, 'n')},  // no line cap short of the file's
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.back);
    ResetRecords();
    // A save keeps records it finds in the file, so the previous case's file would mix into this
    // one.
    std::filesystem::remove(Path("scores.dat"));
    // The stamps 30, 20 and 10 hold the tested name in the middle whatever it contains.
    Highscores.AddLast(Make({7, "Newer", 1, 30, 0, 1, 0, 0, {9}}));
    Highscores.AddLast(Make({1, c.name, 2, 20, 0, 1, 0, 1, {4}}));
    Highscores.AddLast(Make({3, "Older", 0, 10, 2, 0, 0, 0, {5}}));
    SaveScores();
    ResetRecords();
    LoadScores();
    ExpectList({{7, "Newer", 1, 30, 0, 1, 0, 0, {9}},
                {1, c.back, 2, 20, 0, 1, 0, 1, {4}},
                {3, "Older", 0, 10, 2, 0, 0, 0, {5}}});
  }
}

struct DamagedCase {
  const char* label;
  std::string bytes;
  std::vector<Rec> want;  // newest first
  // Taken from the first record in file order, not the newest: in the "oldest first" case it is
  // "A" although "C" sorts to the front. With no record it stays as it was.
  std::string myName;
};

// A best line belongs to the record line before it. If another record line follows instead, even
// one with an empty name, the earlier record keeps zero bests and the new one starts. Fields cut
// off at the end read as zero, and a number cut short reads as what is left, so "10" out of "100"
// gives stamp 10.
TEST_F(ScoreFile, DamagedFilesReadAsFarAsTheyAreSound) {
  const std::string longName(5000, 'x');
  // Thirty bare numbers also have a second field where a name would stand. With no record before
  // it, such a line must be skipped without making a record or spoiling the next one.
  const std::string stray = Bests1To30();
  // Numbers read up to the first foreign character: "12abc" is 12, "x1" is 0. Too large values
  // stop at the limit of their field, so 99999999999 badges give INT_MAX, and -2147483648 does
  // too, since its magnitude does not fit an int. The limit goes by value and not by digit count:
  // "00000000000000000000042" is 42.
  const std::vector<DamagedCase> cases = {
      {"empty file", "", {}, "Player"},
      {"no record line", "hello\r\n\r\n12 34\r\n", {}, "Player"},
      {"missing final newline", "5|Ann|1|100|0|1|0|0\r\n1|2|3", {{5, "Ann", 1, 100, 0, 1, 0, 0, {1, 2, 3}}}, "Ann"},
      {"line feeds only", "5|Ann|1|100|0|1|0|0\n1|2|3\n", {{5, "Ann", 1, 100, 0, 1, 0, 0, {1, 2, 3}}}, "Ann"},
      {"truncated in the record line",
       "7|Bob|0|200|0|1|0|0\r\n9\r\n5|Ann|1|10",
       {{7, "Bob", 0, 200, 0, 1, 0, 0, {9}}, {5, "Ann", 1, 10, 0, 0, 0, 0, {}}},
       "Bob"},
      {"truncated in the best line", "5|Ann|1|100|0|1|0|0\r\n1|2", {{5, "Ann", 1, 100, 0, 1, 0, 0, {1, 2}}}, "Ann"},
      {"short record line", "12|Ann\r\n7|8\r\n", {{12, "Ann", 0, 0, 0, 0, 0, 0, {7, 8}}}, "Ann"},
      // clang-format off
      {"best line missing between records", "5|Ann|0|100|0|1|0|0\r\n6|Bob|0|200|0|1|0|0\r\n1|2\r\n",
       {{6, "Bob", 0, 200, 0, 1, 0, 0, {1, 2}}, {5, "Ann", 0, 100, 0, 1, 0, 0, {}}}, "Ann"},
      {"best line missing, next name empty", "5|Ann|0|100|0|1|0|0\r\n6||0|200|0|1|0|0\r\n1\r\n",
       {{6, "", 0, 200, 0, 1, 0, 0, {1}}, {5, "Ann", 0, 100, 0, 1, 0, 0, {}}}, "Ann"},
      {"stray best line", stray + "\r\n5|Ann|0|100|0|1|0|0\r\n0|4\r\n", {{5, "Ann", 0, 100, 0, 1, 0, 0, {0, 4}}}, "Ann"},
      {"garbage numbers", "x1|Cy|zz|abc|q|w|e|r\r\nfoo|bar|3x|-\r\n", {{0, "Cy", 0, 0, 0, 0, 0, 0, {0, 0, 3, 0}}}, "Cy"},
      // clang-format on
      {"digits before garbage", "12abc|Cy|4z|77 |1x|2|0|1y\r\n5!|6\r\n", {{12, "Cy", 4, 77, 1, 2, 0, 1, {5, 6}}}, "Cy"},
      {"huge values",
       "9223372036854775807|Eve|99999999999|-9223372036854775808|-2147483648|2147483647|0|0\r\n"
       "99999999999|-99999999999|2147483648\r\n",
       {{INT64_MAX, "Eve", INT_MAX, INT64_MIN, INT_MAX, INT_MAX, 0, 0, {INT_MAX, INT_MAX, INT_MAX}}},
       "Eve"},
      {"beyond 64 bits",
       "99999999999999999999999|Fay|-99999999999999999999999|-9223372036854775809|18446744073709551617|0|0|0\r\n"
       "18446744073709551617|00000000000000000000042\r\n",
       // clang-format off
       {{INT64_MAX, "Fay", INT_MAX, INT64_MIN, INT_MAX, 0, 0, 0, {INT_MAX, 42}}}, "Fay"},
      {"blanks and control codes around the name", "1|  \tZed \x01 |0|5|0|1|0|0\r\n0\r\n",
       {{1, "Zed", 0, 5, 0, 1, 0, 0, {}}}, "Zed"},
      {"high Latin-1 bytes", "1|\xC5sa \xFF|0|5|0|1|0|0\r\n\r\n", {{1, "\xC5sa \xFF", 0, 5, 0, 1, 0, 0, {}}}, "\xC5sa \xFF"},
      // clang-format on
      {"long name", "1|" + longName + "|0|5|0|1|0|0\r\n2\r\n", {{1, longName, 0, 5, 0, 1, 0, 0, {2}}}, longName},
      {"blank line where the best line belongs",
       "\r\n\r\n5|Ann|0|100|0|1|0|0\r\n\r\n",
       {{5, "Ann", 0, 100, 0, 1, 0, 0, {}}},
       "Ann"},
      {"oldest first, equal stamps keep file order",
       "1|A|0|50|0|1|0|0\r\n0\r\n2|B|0|50|0|1|0|0\r\n0\r\n3|C|0|70|0|1|0|0\r\n0\r\n",
       {{3, "C", 0, 70, 0, 1, 0, 0, {}}, {1, "A", 0, 50, 0, 1, 0, 0, {}}, {2, "B", 0, 50, 0, 1, 0, 0, {}}},
       "A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ResetRecords();
    // Cases without a record expect "Player", so the name left by the case before must not show
    // through.
    MyName = "Player";
    WriteRaw(c.bytes);
    LoadScores();
    ExpectList(c.want);
    EXPECT_EQ(MyName, c.myName);
  }
}

TEST_F(ScoreFile, GarbageReadsBackUnchangedAfterAWrite) {
  // whatever a damaged file yields must survive our own write and read
  unsigned state = 12345;
  // Bars and line feeds are repeated to make them frequent; otherwise few lines would split into
  // enough fields to become records.
  const char alphabet[] = "0123456789|||||\r\n\n-+$%ab \t\xE9\xFF";
  for (int round = 0; round < 20; ++round) {
    std::string bytes;
    for (int i = 0; i < 4000; ++i) {
      state = state * 1103515245u + 12345u;
      // The upper bits are used because the low bits of such a generator repeat in short cycles.
      // The - 1 leaves out the literal's closing NUL.
      bytes += alphabet[(state >> 16) % (sizeof alphabet - 1)];
    }
    ResetRecords();
    WriteRaw(bytes);
    LoadScores();
    auto first = Highscores.ToVector();
    SaveScores();
    ResetRecords();
    LoadScores();
    auto second = Highscores.ToVector();
    // Stops before second is indexed by first's size.
    ASSERT_EQ(first.size(), second.size()) << "round " << round;
    for (size_t i = 0; i < first.size(); ++i) {
      const Scores& a = *first[i];
      // a control code inside a name (a tab here) is stored as a blank
      std::string name = a.Name;
      // The cast matters where char is signed: 0xE9 would be negative, count as below 32 and be
      // blanked by mistake.
      for (char& c : name)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
      // Best is copied from slot 1 on, to match Rec, where best[0] stands for Best[1].
      ExpectRecord(*second[i],
                   {a.Score, name, a.Badges, a.Timestamp, a.Level, a.GameMode, a.GameFlags, a.Quit,
                    std::vector<int>(a.Best.begin() + 1, a.Best.end())},
                   "round " + std::to_string(round) + " record " + std::to_string(i));
    }
  }
}

TEST_F(ScoreFile, MissingFileChangesNothing) {
  // The folder is new and holds no scores.dat, so the load must leave both the list and the name
  // alone.
  Highscores.AddLast(Make({1, "Zoe", 0, 10, 0, 1, 0, 0, {}}));
  MyName = "Zoe2";
  LoadScores();
  ExpectList({{1, "Zoe", 0, 10, 0, 1, 0, 0, {}}});
  EXPECT_EQ(MyName, "Zoe2");
}

TEST_F(ScoreFile, ReloadKeepsRecordsMadeDuringTheRun) {
  WriteRaw("5|Ann|0|100|0|1|0|0\r\n0\r\n6|Bob|0|200|0|1|0|0\r\n0\r\n");
  LoadScores();
  ASSERT_EQ(Highscores.Count(), 2);
  Highscores.AddLast(Make({9, "New", 0, 300, 0, 1, 0, 0, {}}));
  SortList(Highscores, true);
  // At this point the file holds Ann and Bob while the list holds New as well. The load must keep
  // New, which is not on disk yet, and must not add Ann and Bob a second time.
  LoadScores();  // the display mode applied again
  ExpectList(
      {{9, "New", 0, 300, 0, 1, 0, 0, {}}, {6, "Bob", 0, 200, 0, 1, 0, 0, {}}, {5, "Ann", 0, 100, 0, 1, 0, 0, {}}});
  SaveScores();
  // Starting from an empty list shows that the three records are in the file and not merely in
  // memory.
  ResetRecords();
  LoadScores();
  EXPECT_EQ(Highscores.Count(), 3);
}

TEST_F(ScoreFile, SaveThenReloadGivesEachRecordOnce) {
  WriteRaw("5|Ann|0|100|0|1|0|0\r\n0\r\n");
  LoadScores();
  Highscores.AddLast(Make({9, "New", 0, 300, 0, 1, 0, 0, {}}));
  SaveScores();  // a save after a finished game
  // New is now both in the list and in the file, unlike in the test above, and the load must see
  // the two as one record.
  LoadScores();  // then the display mode applied again
  SaveScores();
  ExpectList({{9, "New", 0, 300, 0, 1, 0, 0, {}}, {5, "Ann", 0, 100, 0, 1, 0, 0, {}}});
  EXPECT_EQ(ReadRaw(),
            "9|New|0|300|0|1|0|0\r\n" + std::string("0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0") +
                "\r\n5|Ann|0|100|0|1|0|0\r\n0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0\r\n");
}

// Records whose names or numbers the file gives back otherwise (blanks at
// the ends, negative small fields) are still known as this copy's own when
// another copy has saved in between.
TEST_F(ScoreFile, OddRecordsAreKnownAfterASaveWhenAnotherCopySaves) {
  // In the file this record is "Ann" with 3 badges, level 1 and a first best of 7, which no longer
  // equals the object in memory field by field.
  Highscores.AddLast(Make({5, " Ann\t", -3, 100, -1, 1, 0, 0, {-7}}));
  Highscores.AddLast(Make({6, "Bob", 0, 90, 0, 1, 0, 0, {}}));
  SaveScores();
  const std::string mine = ReadRaw();
  WriteRaw("7|Cy|0|300|0|1|0|0\r\n0\r\n" + mine);  // another copy's game
  // The save compares the file with the list. Were Ann's lines not recognized as this copy's own,
  // they would count as gained from elsewhere and Ann would appear twice.
  SaveScores();
  ResetRecords();
  LoadScores();
  ExpectList(
      {{7, "Cy", 0, 300, 0, 1, 0, 0, {}}, {5, "Ann", 3, 100, 1, 1, 0, 0, {7}}, {6, "Bob", 0, 90, 0, 1, 0, 0, {}}});
}

// "scores.dat" as a link: followed only to a score file (an empty one
// counts); a link to anything else, and what it leads to, stay as they were,
// and nothing of the run is saved.
TEST_F(ScoreFile, ALinkIsFollowedOnlyToAScoreFile) {
  namespace fs = std::filesystem;
  const std::string record = "5|Ann|0|100|0|1|0|0\r\n0\r\n";
  struct Case {
    const char* what;
    std::string target;  // bytes of the link's target; "none" for a dangling link
    bool followed;
  } cases[] = {
      {"a score file", record, true},
      {"an empty file", "", true},
      {"a shell profile", "export PATH=/usr/bin\n# a|b\n", false},
      {"a score file with a foreign line", record + "hello\r\n", false},
      {"nothing", "none", false},
  };
  // The target gets a folder of its own, so that a temp file left beside it would show up in the
  // listing at the end.
  fs::create_directory(Path("keep"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetRecords();
    // remove takes away the link itself and not what it leads to, so the target needs its own
    // call.
    fs::remove(Path("scores.dat"));
    fs::remove(Path("keep/target"));
    // The unnamed stream closes at the end of the statement, so the bytes are there before the
    // load.
    if (c.target != "none") std::ofstream(Path("keep/target"), std::ios::binary) << c.target;
    // A relative link is resolved from the folder that holds the link, here dir_.
    fs::create_symlink("keep/target", Path("scores.dat"));
    LoadScores();
    Highscores.AddLast(Make({9, "New", 0, 300, 0, 1, 0, 0, {}}));
    SaveScores();
    SaveScores();  // a second save of the run, as the exit screen's
    EXPECT_TRUE(fs::is_symlink(Path("scores.dat")));
    if (c.target == "none") {
      EXPECT_FALSE(fs::exists(Path("keep/target"))) << "nothing made through the link";
      continue;
    }
    std::ifstream in(Path("keep/target"), std::ios::binary);
    const std::string now(std::istreambuf_iterator<char>(in), {});
    // 21 is the length of the expected line with its CR LF. New (300) is newer than Ann (100), so
    // it leads the file in both followed cases.
    if (c.followed) EXPECT_EQ(now.substr(0, 21), "9|New|0|300|0|1|0|0\r\n");
    else EXPECT_EQ(now, c.target);
    for (const auto& e : fs::directory_iterator(Path("keep"))) EXPECT_EQ(e.path().filename(), "target");
  }
}

// Records the file gained from elsewhere since this copy read it are kept;
// records this copy removed stay removed, twins included.
TEST_F(ScoreFile, SaveKeepsWhatTheFileGainedAndDropsWhatThisCopyRemoved) {
  // The two Ann records are equal in all fields, so what was removed can be told by counting
  // alone: two read and one still held means one is dropped. Bob was read once and is held no
  // more, so he goes; Cy was not read before, so he stays.
  const std::string ann = "5|Ann|0|100|0|1|0|0\r\n0\r\n", bob = "6|Bob|0|200|0|1|0|0\r\n0\r\n";
  WriteRaw(ann + ann + bob);
  LoadScores();
  ASSERT_EQ(Highscores.Count(), 3);
  // the panel prunes one of the two equal Ann records and Bob
  auto all = Highscores.ToVector();
  // The load sorted the list to Bob (200), Ann, Ann, which gives these indexes.
  Highscores.Remove(all[2]);  // Ann
  Highscores.Remove(all[0]);  // Bob
  // meanwhile another copy saved a game of its own
  WriteRaw("7|Cy|0|300|0|1|0|0\r\n0\r\n" + ann + ann + bob);
  SaveScores();
  // The save brings the list in memory up to date too: Cy is there without a load.
  ExpectList({{7, "Cy", 0, 300, 0, 1, 0, 0, {}}, {5, "Ann", 0, 100, 0, 1, 0, 0, {}}});
  ResetRecords();
  LoadScores();
  ExpectList({{7, "Cy", 0, 300, 0, 1, 0, 0, {}}, {5, "Ann", 0, 100, 0, 1, 0, 0, {}}});
}

// Two copies of the game on one game folder, each saving its games as they
// end: every game of both reaches the file.
TEST_F(ScoreFile, TwoProcessesSavingIntoOneFolderKeepEveryRecord) {
  std::string old, zeros = "0";
  for (int k = 2; k <= 30; ++k) zeros += "|0";
  for (int i = 19; i >= 0; --i)  // newest first, as the writer keeps them
    old += std::to_string(i) + "|Old " + std::to_string(i) + "|0|" + std::to_string(1000 + i) + "|0|1|0|0\r\n" + zeros +
           "\r\n";
  WriteRaw(old);
  // The ready pipe carries one byte from each child once it has loaded, and the go pipe one byte
  // back to each. This puts both loads before either save, so each child starts from a list that
  // lacks the other's games.
  int ready[2], go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  auto copy = [&](int id) {
    // id is captured by value because the returned function outlives this call's parameter.
    return [&, id] {
      ResetRecords();
      LoadScores();
      char c = 1;
      // A separate exit code tells a broken pipe from a normal end.
      if (::write(ready[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1) return 2;
      for (int g = 0; g < 5; ++g) {
        // Copy 1 stamps 5001, 5011, ... and copy 2 stamps 5002, 5012, ..., so no two are equal,
        // and they are all newer than the old records, which end at 1019.
        Highscores.AddLast(Make({100 * id + g, "Copy " + std::to_string(id), 0, 5000 + 10 * g + id, 0, 1, 0, 0, {}}));
        SortList(Highscores, true);
        SaveScores();
      }
      return 0;
    };
  };
  const pid_t a = testsupport::StartChild(copy(1)), b = testsupport::StartChild(copy(2));
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(::write(go[1], "gg", 2), 2);  // both have read the file; now both save
  EXPECT_EQ(testsupport::WaitChild(a), 0);
  EXPECT_EQ(testsupport::WaitChild(b), 0);
  for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);

  ResetRecords();
  LoadScores();
  auto got = Highscores.ToVector();
  // Twenty old records plus five from each copy.
  ASSERT_EQ(got.size(), 30u);
  int mine[3] = {0, 0, 0};
  for (const auto& r : got) {
    if (r->Name == "Copy 1") ++mine[1];
    if (r->Name == "Copy 2") ++mine[2];
  }
  EXPECT_EQ(mine[1], 5);
  EXPECT_EQ(mine[2], 5);
  // The new games sort ahead of the old ones, so the old text must be the unbroken tail of the
  // file.
  EXPECT_EQ(ReadRaw().substr(ReadRaw().size() - old.size()), old) << "the old records, byte for byte";
}

// A file that exists but cannot be read is never replaced by a writer that
// did not see it.
TEST_F(ScoreFile, FileThatCannotBeReadIsLeftAlone) {
  // mkdtemp gives the folder to its owner alone. Opened up, it lets the other user create and
  // replace files here, so the old file can survive only because the writer declines to replace
  // it.
  std::filesystem::permissions(dir_, std::filesystem::perms::all);
  const std::string old = "5|Ann|0|100|0|1|0|0\r\n0\r\n6|Bob|0|200|0|1|0|0\r\n0\r\n";
  struct Case {
    const char* what;
    bool pipe;
  } cases[] = {{"mode 000, read by a non-root user", false}, {"named pipe", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(Path("scores.dat"));
    if (c.pipe) {
      // Opening a named pipe for reading normally blocks until a writer comes, and none does here,
      // so a careless load would hang.
      ASSERT_EQ(::mkfifo(Path("scores.dat").c_str(), 0666), 0);
    } else {
      WriteRaw(old);
      std::filesystem::permissions(Path("scores.dat"), std::filesystem::perms::none);
    }
    const int r = testsupport::InChild(
        [] {
          ResetRecords();
          LoadScores();
          Highscores.AddLast(Make({9, "New", 0, 300, 0, 1, 0, 0, {}}));
          SaveScores();
          // One record means that nothing was loaded and that the run's own game is still in the
          // list after the save that could not take place.
          return Highscores.Count() == 1 ? 0 : 1;
        },
        {true, -1, 10});
    EXPECT_EQ(r, 0) << (r >= testsupport::kKilledBy ? "hung or crashed" : "the run's record was lost");
    if (c.pipe) {
      EXPECT_EQ(std::filesystem::status(Path("scores.dat")).type(), std::filesystem::file_type::fifo);
    } else {
      // The mode is raised again because the test itself may run without root and could not read
      // the file at 000.
      std::filesystem::permissions(Path("scores.dat"), std::filesystem::perms::owner_read);
      EXPECT_EQ(ReadRaw(), old);
    }
    EXPECT_EQ(FileType(Path("scores.dat.tmp")), FILETYPE_NONE);
  }
}

TEST_F(ScoreFile, FailedWriteKeepsTheOldFile) {
  const std::string old = "5|Ann|0|100|0|1|0|0\r\n0\r\n";
  WriteRaw(old);
  LoadScores();
  // These and the loaded Ann make 201 records. The newest take 91 bytes each, 30 for the record
  // line and 61 for the zeros, so ten fit under the limit of 1000 set below and the eleventh
  // crosses it.
  for (int i = 0; i < 200; ++i) Highscores.AddLast(Make({i, "Player " + std::to_string(i), 0, i, 0, 1, 0, 0, {}}));
  // the temp file hits the limit part way through its lines
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default this signal kills the process at the limit; ignored, it lets the write return an
  // error for SaveScores to handle.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Lowering just the soft limit allows it to be raised again without privileges.
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  SaveScores();
  // Restored before the checks, since the limit would also apply to test output that goes to a
  // file.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(ReadRaw(), old);
  // The half-written temp file must be gone as well.
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"scores.dat"});
  // the list is still whole for a later try
  EXPECT_EQ(Highscores.Count(), 201);
}

// ---- order ---------------------------------------------------------------------

struct Other : Object {};

// The result is the other stamp minus this one, so a positive value places this record behind a
// newer one. Large gaps stop at INT_MAX or -INT_MAX: 1LL << 32 cut to 32 bits would be 0 and look
// like a tie, and INT64_MAX minus INT64_MIN does not even fit 64 bits.
TEST(ScoresOrder, CompareGivesNewerBelowOlder) {
  struct Case {
    std::int64_t self, other;
    int want;
  };
  const Case cases[] = {
      {100, 160, 60},
      {160, 100, -60},
      {7, 7, 0},
      // gaps beyond 32 bits keep their sign
      {0, 1LL << 32, INT_MAX},
      {1LL << 32, 0, -INT_MAX},
      {INT64_MIN, INT64_MAX, INT_MAX},
      {INT64_MAX, INT64_MIN, -INT_MAX},
  };
  for (const auto& c : cases) {
    Scores a, b;
    a.Timestamp = c.self;
    b.Timestamp = c.other;
    EXPECT_EQ(a.Compare(b), c.want) << c.self << " vs " << c.other;
  }
  Scores a;
  // An object of another type has no stamp to compare, and the answer is a fixed 1.
  EXPECT_EQ(a.Compare(Other{}), 1);
}

TEST(ScoresOrder, SortPutsNewestFirstAndKeepsEqualStampsInListOrder) {
  struct Case {
    const char* label;
    std::vector<std::int64_t> stamps;  // list order; record i is named "i"
    std::vector<std::string> want;
  };
  // The wanted names are positions in the input. For {5, 5, 9, 5, 9} the nines at 2 and 4 come
  // first, then the fives at 0, 1 and 3, each group in its old order.
  const Case cases[] = {
      {"oldest first", {1, 2, 3}, {"2", "1", "0"}},
      {"already sorted", {3, 2, 1}, {"0", "1", "2"}},
      {"equal stamps", {5, 5, 9, 5, 9}, {"2", "4", "0", "1", "3"}},
      {"new record appended", {30, 20, 10, 40}, {"3", "0", "1", "2"}},
      {"stamps far apart", {0, 6000000000LL, -6000000000LL, 1}, {"1", "3", "0", "2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ResetRecords();
    for (size_t i = 0; i < c.stamps.size(); ++i) {
      Rec r;
      r.name = std::to_string(i);
      r.ts = c.stamps[i];
      Highscores.AddLast(Make(r));
    }
    SortList(Highscores, true);
    std::vector<std::string> got;
    for (const auto& s : Highscores.ToVector()) got.push_back(s->Name);
    EXPECT_EQ(got, c.want);
  }
  // This suite has no fixture, so the global list is emptied by hand for the tests that follow.
  ResetRecords();
}

TEST(ScoresOrder, NewRecordStartsZeroed) {
  // Declared without an initializer, so the zeros have to come from the class itself. The empty
  // Rec below wants zero in each field and in all 31 slots of Best.
  Scores s;
  ExpectRecord(s, {}, "new record");
}

}  // namespace
