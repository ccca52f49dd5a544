// "Setup.ini": the bytes the writer produces, the reader on odd lines, and
// the default audio driver choice.
#include <algorithm>
#include <climits>

#include "platform/headless/headless.h"
#include "shell/shell.h"
#include "shell_fixture.h"
#include "tests/support/as_user.h"

#include <sys/stat.h>

using namespace shelltest;

namespace {

// The order matters, as the driver option is an index into this list. Entry 1 is the default
// choice, entry 0 is what a name not in the list falls back to, and entry 2 is the one the tests
// select by name.
const std::vector<std::string> kDrivers = {"FreeAudio Pulse Audio", "FreeAudio ALSA", "Null"};

// The last line gets its line end as well, and an empty string becomes a blank line. The results
// are compared byte for byte, so both count.
std::string Crlf(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

// Tests edit this list by position: entry 1 is the full screen line and entry 5 the blank line
// that closes the graphics section. A line added before those would shift them. The driver names
// follow kDrivers and its default, entry 1.
std::vector<std::string> ExpectedDefaults() {
  // clang-format off
  return {"[Graphics]", "Fullscreen = False", "GFX Engine = OpenGL", "Width=800", "Height=600", "",
          "[Audio]", "Master = 50", "Sound = 50", "Music = 50", "AudioDriver = FreeAudio ALSA",
          "; AudioDriver = FreeAudio Pulse Audio", "; AudioDriver = FreeAudio ALSA",
          "; AudioDriver = Null", "", "[Controls]", "Key=0,38", "Key=3,37", "Key=5,39", "Key=8,40",
          "Key=10,90", "Key=11,88", "Key=12,67", "Key=13,86"};
  // clang-format on
}

class SettingsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshState();
    headless::SetAudioDriverNames(kDrivers, {});
  }
  TempTree tree;
};

TEST_F(SettingsRun, DefaultsWriteExactBytesAtExit) {
  Script script;
  RunScripted(tree, script);
  // A run that never reached the exit screen leaves exitFrame negative; then the file contents
  // would say nothing about the save made on leaving.
  ASSERT_GE(script.exitFrame, 0);
  EXPECT_EQ(ReadBytes(tree.Files() + "Setup.ini"), Crlf(ExpectedDefaults()));
  EXPECT_FALSE(Exists(tree.Game() + "Setup.ini"));
}

TEST_F(SettingsRun, FrameSkipAndFullScreenAreWrittenBack) {
  // Two lines without a section header are enough: keys are recognised wherever they stand, and
  // the settings not mentioned keep their defaults.
  WriteBytes(tree.Files() + "Setup.ini", "Fullscreen = True\r\nESS=1\r\n");
  int depthSeen = -1;
  Script script;
  script.onTitle = [&](int frame) {
    depthSeen = headless::Display().depth;
    headless::AtFrame(frame + 3, [] { headless::PressKey(27); });
  };
  RunScripted(tree, script);
  EXPECT_EQ(depthSeen, 32);
  std::vector<std::string> expected = ExpectedDefaults();
  expected[1] = "Fullscreen = True";
  // Position 5 lies just behind the height line and before the blank line. The ESS line exists
  // only when the option is on, which is why the defaults have none.
  expected.insert(expected.begin() + 5,
                  "ESS=1 ; This is a slow system, and things must run a wee bit slower for it.  Awww..");
  EXPECT_EQ(ReadBytes(tree.Files() + "Setup.ini"), Crlf(expected));
}

// Values the options overlay would never set are kept and written back as read.
TEST_F(SettingsRun, OddValuesAreWrittenBackAsRead) {
  // A minus sign is dropped and $ marks a hexadecimal number, so -7 is stored as 7 and -$20 as 32.
  // The value 150 is over the usual volume range and is still kept.
  WriteBytes(tree.Files() + "Setup.ini", "Master = 150\r\nMusic=-7\r\nKey=10,600\r\nKey=11,-$20\r\n");
  Script script;
  RunScripted(tree, script);
  ASSERT_GE(script.exitFrame, 0);
  std::vector<std::string> expected = ExpectedDefaults();
  for (auto& l : expected) {
    if (l == "Master = 50") l = "Master = 150";
    if (l == "Music = 50") l = "Music = 7";
    if (l == "Key=10,90") l = "Key=10,600";
    if (l == "Key=11,88") l = "Key=11,32";
  }
  EXPECT_EQ(ReadBytes(tree.Files() + "Setup.ini"), Crlf(expected));
}

// A "Setup.ini" that exists but could not be read is never replaced by the
// defaults of a run that did not see it.
TEST_F(SettingsRun, FileThatCannotBeReadIsLeftAlone) {
  namespace fs = std::filesystem;
  // The run below may have another user, who must be able to enter and write the tree. Links are
  // skipped because permissions would change what they lead to.
  for (const auto& e : fs::recursive_directory_iterator(tree.Root()))
    if (!e.is_symlink()) fs::permissions(e.path(), fs::perms::all, fs::perm_options::add);
  // The iterator above visits what is inside the root but not the root itself.
  fs::permissions(tree.Root(), fs::perms::all, fs::perm_options::add);
  const std::string ini = tree.Files() + "Setup.ini";
  const std::string mine = "[Graphics]\r\nWidth=1024\r\nHeight=768\r\n\r\n[Audio]\r\nMaster = 77\r\n";
  enum Kind { Mode000, Pipe, Folder };
  struct Case {
    const char* what;
    Kind kind;
  } cases[] = {{"mode 000, run by a non-root user", Mode000}, {"named pipe", Pipe}, {"folder", Folder}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The round before leaves a file, a pipe or a folder under this name, so it is removed
    // whatever it is.
    fs::remove_all(ini);
    if (c.kind == Mode000) {
      WriteBytes(ini, mine);
      // Mode 000 does not stop root from reading, so this case means something only because the
      // program runs as an ordinary user.
      fs::permissions(ini, fs::perms::none);
    } else if (c.kind == Pipe) {
      // Opening a pipe for reading waits until somebody writes to it. A reader that opens it
      // without looking first would hang here.
      ASSERT_EQ(::mkfifo(ini.c_str(), 0666), 0);
    } else {
      fs::create_directory(ini);
    }
    // The child reports 0 only when its run got to the exit screen. Thus an unreadable settings
    // file must not keep the program from starting and ending normally.
    const int r = testsupport::InChild(
        [&] {
          FreshState();
          headless::SetAudioDriverNames(kDrivers, {});
          Script script;
          RunScripted(tree, script);
          return script.exitFrame >= 0 ? 0 : 1;
        },
        {true, -1, 60});
    EXPECT_EQ(r, 0) << (r >= testsupport::kKilledBy ? "hung or crashed" : "never reached the exit screen");
    if (c.kind == Mode000) {
      // The mode must be opened up again before the test itself can read the bytes and compare
      // them.
      fs::permissions(ini, fs::perms::owner_read);
      EXPECT_EQ(ReadBytes(ini), mine);
    } else {
      EXPECT_EQ(fs::status(ini).type(), c.kind == Pipe ? fs::file_type::fifo : fs::file_type::directory);
    }
    // A save that had begun and been given up would leave its temporary file beside the original.
    EXPECT_FALSE(Exists(ini + ".tmp"));
  }
}

// A Tab on the title (opens and closes the overlay, a save each time), then Esc.
void TabTwiceThenLeave(Script& script) {
  // The key is released within the same callback, so that the Tab six frames later counts as a new
  // press. Esc follows another six frames on, when the overlay is closed again and the title takes
  // the key.
  script.onTitle = [](int frame) {
    for (int at : {frame + 2, frame + 8})
      headless::AtFrame(at, [] {
        headless::PressKey(9);
        headless::ReleaseKey(9);
      });
    headless::AtFrame(frame + 14, [] { headless::PressKey(27); });
  };
}

// A file over its cap, or with a line over the line cap, is never saved
// over; what comes before a long line is read.
TEST_F(SettingsRun, FileOverItsCapsIsLeftAlone) {
  // Both cases start with these lines, so the logged resolution tells how much was read. The
  // padded file is refused as a whole and the default 800x600 stays. In the other one reading
  // stops at the long line: 1024x768 counts, and the Width=640 behind it does not.
  const std::string mine = "[Graphics]\r\nWidth=1024\r\nHeight=768\r\n";
  std::string padded = mine;
  while (padded.size() <= (1u << 20)) padded += "; a comment line of the player's, kept with the file\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    const char* requested;  // the size the log says was read
  } cases[] = {
      {"past 1 MiB", padded, "\tRequested Resolution : 800x600"},
      {"a line past 4096 bytes", mine + "; " + std::string(5000, 'x') + "\r\nWidth=640\r\n",
       "\tRequested Resolution : 1024x768"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FreshState();
    headless::SetAudioDriverNames(kDrivers, {});
    WriteBytes(tree.Files() + "Setup.ini", c.bytes);
    Script script;
    TabTwiceThenLeave(script);
    RunScripted(tree, script);
    ASSERT_GE(script.exitFrame, 0);
    // Compared inside EXPECT_TRUE, so a failure prints the short message and not a megabyte of
    // text.
    EXPECT_TRUE(ReadBytes(tree.Files() + "Setup.ini") == c.bytes) << "Setup.ini was saved over";
    const auto log = ReadLines(tree.Files() + "Debug.txt");
    EXPECT_NE(std::find(log.begin(), log.end(), c.requested), log.end());
  }
}

// "Setup.ini" as a link: followed only to a settings file (an empty one
// counts); a link to anything else, and what it leads to, stay as they were.
TEST_F(SettingsRun, ALinkIsFollowedOnlyToASettingsFile) {
  namespace fs = std::filesystem;
  // The target lies outside the Files folder, so what is written there can only have gone through
  // the link.
  const std::string ini = tree.Files() + "Setup.ini", target = tree.Root() + "target";
  struct Case {
    const char* what;
    std::string bytes;  // of the link's target; "none" for a dangling link
    bool followed;
  } cases[] = {
      {"a settings file", "[Graphics]\r\nWidth=1024\r\n; mine\r\n\r\nKey=3,40\r\n", true},
      {"an empty file", "", true},
      {"a shell profile", "export PATH=/usr/bin\nWidth=1024\n", false},
      {"nothing", "none", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FreshState();
    headless::SetAudioDriverNames(kDrivers, {});
    // Removing a link takes away the link alone, so the target needs a removal of its own. Names
    // that do not exist are no error.
    fs::remove(ini);
    fs::remove(target);
    if (c.bytes != "none") WriteBytes(target, c.bytes);
    fs::create_symlink(target, ini);
    Script script;
    TabTwiceThenLeave(script);
    RunScripted(tree, script);
    ASSERT_GE(script.exitFrame, 0);
    // The link itself has to survive the save. Moving a finished file over its name would turn it
    // into a plain file.
    EXPECT_TRUE(fs::is_symlink(ini));
    if (c.bytes == "none") {
      // Since exists follows links, a target created through the dangling link would show up here.
      EXPECT_FALSE(fs::exists(target)) << "nothing made through the link";
    } else if (!c.followed) {
      EXPECT_EQ(ReadBytes(target), c.bytes);
    } else {
      // Both followed targets now hold a full settings file. The rebinding Key=3,40 must appear
      // once where the target had it, and not at all for the empty target, which gets the default
      // Key=3,37.
      const auto lines = ReadLines(target);
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines.front(), "[Graphics]");
      EXPECT_EQ(std::count(lines.begin(), lines.end(), "Key=3,40"), c.bytes.empty() ? 0 : 1);
    }
  }
}

// ---- the reader, one file per case ----------------------------------------

struct ReadCase {
  const char* name;
  const char* file;
  std::function<void()> check;
  // The test framework finds this by the argument's type and prints the case name; otherwise it
  // would show the raw bytes of the struct.
  friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

class SettingsReader : public ::testing::TestWithParam<ReadCase> {
 protected:
  // The defaults are in place before the file is read, as at a normal start. A case can therefore
  // tell a value that was set from one that was left alone.
  void SetUp() override {
    FreshState();
    headless::SetAudioDriverNames(kDrivers, {});
    tree.UseAsFolders();
    DefaultControls();
    DefaultSettings();
  }
  TempTree tree;
};

TEST_P(SettingsReader, Reads) {
  WriteBytes(tree.Files() + "Setup.ini", GetParam().file);
  LoadIni();
  GetParam().check();
}

// The number rule behind many rows: the sign is dropped, reading stops at the first character that
// does not fit, no digits give 0, and too large a number becomes INT_MAX. So "-1024" and
// "1024x768" both give 1024. Spaces around keys and values and the case of keys do not matter, and
// neither does the section a key stands in.
const ReadCase kReadCases[] = {
    {"WidthPlain", "Width=1024\r\n", [] { EXPECT_EQ(Options[OPT_WIDTH], 1024); }},
    {"WidthLowerCaseLfOnly", "width=1024\n", [] { EXPECT_EQ(Options[OPT_WIDTH], 1024); }},
    {"WidthSpacedUpper", "   WIDTH  =  1024  \r\n", [] { EXPECT_EQ(Options[OPT_WIDTH], 1024); }},
    {"WidthNegative", "Width=-1024\r\n", [] { EXPECT_EQ(Options[OPT_WIDTH], 1024); }},
    {"WidthTrailingText", "Width=1024x768\r\n", [] { EXPECT_EQ(Options[OPT_WIDTH], 1024); }},
    {"WidthEmpty", "Width=\r\n", [] { EXPECT_EQ(Options[OPT_WIDTH], 0); }},
    {"WidthNoEquals", "Width\r\n", [] { EXPECT_EQ(Options[OPT_WIDTH], 0); }},
    {"WidthOverflowSaturates", "Width=99999999999999999999\r\nHeight=-2147483648\r\n",
     [] {
       // Dropping the sign of -2147483648 gives 2147483648, one more than an int can hold, so the
       // height is held at the limit just like the much longer width.
       EXPECT_EQ(Options[OPT_WIDTH], INT_MAX);
       EXPECT_EQ(Options[OPT_HEIGHT], INT_MAX);
     }},
    {"HeightUnderControls", "[Controls]\r\nHeight=768\r\n", [] { EXPECT_EQ(Options[OPT_HEIGHT], 768); }},
    {"FullscreenForms", "Fullscreen = True\r\n", [] { EXPECT_EQ(Options[OPT_FULLSCREEN], 1); }},
    {"FullscreenOn", "FULLSCREEN=on\r\n", [] { EXPECT_EQ(Options[OPT_FULLSCREEN], 1); }},
    {"FullscreenOneIsNotTrue", "Fullscreen = 1\r\nFullscreen = False\r\n",
     [] { EXPECT_EQ(Options[OPT_FULLSCREEN], 0); }},
    {"FullscreenNeverBackToZero", "Fullscreen = True\r\nFullscreen = False\r\n",
     [] { EXPECT_EQ(Options[OPT_FULLSCREEN], 1); }},
    {"EngineDx9", "GfxEngine=dx9\r\n", [] { EXPECT_EQ(Options[OPT_GFX_ENGINE], 1); }},
    {"EngineDx7", "GFX Engine = DX7\r\n", [] { EXPECT_EQ(Options[OPT_GFX_ENGINE], 2); }},
    {"EngineOpenGL", "GFX Engine = OpenGL\r\n", [] { EXPECT_EQ(Options[OPT_GFX_ENGINE], 0); }},
    {"EssZero", "ESS=0\r\n", [] { EXPECT_EQ(Options[OPT_FRAME_SKIP], 1); }},
    {"EssAlone", "ESS\r\n", [] { EXPECT_EQ(Options[OPT_FRAME_SKIP], 1); }},
    {"KeyRebind", "Key=0,87\r\n", [] { EXPECT_EQ(KeyV[0], 87); }},
    {"KeyNegatives", "Key=-3,-37\r\n", [] { EXPECT_EQ(KeyV[3], 37); }},
    {"KeyUnbind", "Key=12,0\r\n", [] { EXPECT_EQ(KeyV[12], 0); }},
    {"KeyNoComma", "Key=5\r\n", [] { EXPECT_EQ(KeyV[5], 5); }},
    {"KeyLastWriterSlot", "Key=99,301\r\n", [] { EXPECT_EQ(KeyV[99], 301); }},
    {"KeySlotOutOfRange", "Key=100,5\r\nKey=150,5\r\nKey=99999999999,5\r\n",
     [] {
       // The file's slots end at 99, so these lines are ignored, not moved to the last slot. Slot
       // 5 keeps its default 39, which shows that the 5 behind the comma was not taken for a slot.
       EXPECT_EQ(KeyV[100], 0);
       EXPECT_EQ(KeyV[5], 39);
     }},
    // codes and volumes are stored as read; only an overflowing number is held at the limit
    {"KeyCodesStoredAsRead", "Key=10,500\r\nKey=11,99999999999\r\nKey=12,-$FFFFFFFFFF\r\nKey=13,%1\r\n",
     [] {
       // Codes may be decimal, hexadecimal after $ or binary after %. The limit holds for
       // hexadecimal too: -$FFFFFFFFFF loses its sign and ends at 2147483647.
       EXPECT_EQ(KeyV[10], 500);
       EXPECT_EQ(KeyV[11], 2147483647);
       EXPECT_EQ(KeyV[12], 2147483647);
       EXPECT_EQ(KeyV[13], 1);
     }},
    {"VolumesStoredAsRead", "Master = 250\r\nSound = -30\r\nMusic = 99999999999\r\n",
     [] {
       EXPECT_EQ(Options[OPT_MASTER_VOLUME], 250);
       EXPECT_EQ(Options[OPT_EFFECTS_VOLUME], 30);
       EXPECT_EQ(Options[OPT_MUSIC_VOLUME], 2147483647);
     }},
    {"MostNegativeVolume", "Master = -2147483648\r\n", [] { EXPECT_EQ(Options[OPT_MASTER_VOLUME], 2147483647); }},
    {"VolumesNoNumber", "Master = loud\r\n", [] { EXPECT_EQ(Options[OPT_MASTER_VOLUME], 0); }},
    {"CommentLinesIgnored", "; AudioDriver = Null\r\n;Width=1\r\n[Graphics]\r\n\r\nnonsense\r\n",
     [] {
       // Driver 1 and width 800 are the defaults, so neither a line behind a semicolon nor a line
       // without a known key has changed anything.
       EXPECT_EQ(Options[OPT_AUDIO_DRIVER], 1);
       EXPECT_EQ(Options[OPT_WIDTH], 800);
     }},
    {"DriverByName", "AudioDriver = Null\r\n", [] { EXPECT_EQ(Options[OPT_AUDIO_DRIVER], 2); }},
    {"DriverOtherCaseMatchesNothing", "AudioDriver = null\r\n", [] { EXPECT_EQ(Options[OPT_AUDIO_DRIVER], 0); }},
    {"DriverFromAnotherMachine", "AudioDriver = DirectSound Speakers\r\n",
     [] { EXPECT_EQ(Options[OPT_AUDIO_DRIVER], 0); }},
    {"DriverLastMatchCounts", "AudioDriver = Null\r\nAudioDriver = FreeAudio Pulse Audio\r\nAudioDriver = Gone\r\n",
     [] { EXPECT_EQ(Options[OPT_AUDIO_DRIVER], 0); }},
    {"DefaultsKept", "Width=1024\r\n",
     [] {
       EXPECT_EQ(Options[OPT_HEIGHT], 600);
       EXPECT_EQ(Options[OPT_MASTER_VOLUME], 50);
       EXPECT_EQ(KeyV[10], 90);
     }},
    {"EmptyFile", "", [] { EXPECT_EQ(Options[OPT_WIDTH], 800); }},
    {"BinaryJunk", "\x01\xff=\xfe\r\n=\r\n==\r\nKey=,\r\n",
     [] {
       // A line with nothing before its equals sign has no key, so "=" and "==" are passed over
       // without harm to the lines that follow.
       EXPECT_EQ(Options[OPT_WIDTH], 800);
       EXPECT_EQ(KeyV[10], 90);
       EXPECT_EQ(KeyV[0], 0);  // "Key=," is slot 0, code 0 by the number rule
     }},
};

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Lines, SettingsReader, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsRun, WrittenFileReadsBackToTheSameTables) {
  tree.UseAsFolders();
  DefaultControls();
  DefaultSettings();
  // The option holds just an index, and the file stores the driver's name. The list must be filled
  // for index 2 to be written as "Null".
  AuxDrivers = kDrivers;
  KeyV[20] = 305;
  KeyV[99] = 77;
  KeyV[13] = 0;
  Options[OPT_WIDTH] = 1280;
  Options[OPT_HEIGHT] = 720;
  Options[OPT_FRAME_SKIP] = 1;
  Options[OPT_AUDIO_DRIVER] = 2;
  SaveIni();
  // These are copies of the whole tables, so the calls below can overwrite the live ones.
  const auto savedKeys = KeyV;
  const auto savedOptions = Options;

  // Putting the defaults back first makes sure that a value found after the load came from the
  // file and was not simply left in memory.
  DefaultControls();
  DefaultSettings();
  LoadIni();
  for (int slot = 0; slot <= 99; ++slot) {
    // Slot 13 was set to 0, and a code of 0 is not written. After the load it has its default 86
    // again, so it cannot equal the saved value and is checked by itself below.
    if (slot == 13) continue;
    EXPECT_EQ(KeyV[slot], savedKeys[slot]) << "slot " << slot;
  }
  EXPECT_EQ(KeyV[13], 86);  // an unbound control is not stored
  for (int slot : {1, 5, 6, 7, 11, 12, 13, 14}) EXPECT_EQ(Options[slot], savedOptions[slot]);
}

// Every setting of the table away from its start value, in two sets: written,
// read back into fresh tables and compared whole; the first set's bytes
// against a worked example.
TEST_F(SettingsRun, EverySettingOfTheTableRoundTrips) {
  tree.UseAsFolders();
  struct Value {
    const char* key;  // the setting's key in the table
    // Points into the live table, so one loop can set options and key codes alike.
    int* where;
    // The second set leans to the edges: INT_MAX for the width, 1 for the height, 0 and 100 for
    // volumes. Key slot 20 may be 0 there because its default is 0 as well; an unbound slot with
    // another default would come back bound.
    int first, second;
  } values[] = {
      {"Fullscreen", &Options[OPT_FULLSCREEN], 1, 1},
      {"GFX Engine", &Options[OPT_GFX_ENGINE], 2, 1},
      {"Width", &Options[OPT_WIDTH], 1280, INT_MAX},
      {"Height", &Options[OPT_HEIGHT], 720, 1},
      {"ESS", &Options[OPT_FRAME_SKIP], 1, 1},
      {"Master", &Options[OPT_MASTER_VOLUME], 0, 100},
      {"Sound", &Options[OPT_EFFECTS_VOLUME], 100, 3},
      {"Music", &Options[OPT_MUSIC_VOLUME], 7, 0},
      {"AudioDriver", &Options[OPT_AUDIO_DRIVER], 2, 0},  // the default choice would give 1
      {"Key", &KeyV[0], 38, 87},
      {"Key", &KeyV[20], 305, 0},
      {"Key", &KeyV[99], 77, 1},
  };
  // Ties the list above to the program's own table: a setting added there without a row here fails
  // by name, so it cannot go untested.
  for (const IniSetting& s : IniSettings())
    EXPECT_TRUE(
        std::any_of(std::begin(values), std::end(values), [&](const Value& v) { return std::string(v.key) == s.key; }))
        << "no round trip for \"" << s.key << "\"";

  // Controls that the first set does not change appear with their default codes, in slot order
  // among the changed ones. The driver line names entry 2, and the comment lines then list the
  // available names.
  const std::vector<std::string> worked = {
      // clang-format off
      "[Graphics]", "Fullscreen = True", "GFX Engine = DX7", "Width=1280", "Height=720",
      "ESS=1 ; This is a slow system, and things must run a wee bit slower for it.  Awww..", "",
      "[Audio]", "Master = 0", "Sound = 100", "Music = 7", "AudioDriver = Null",
      "; AudioDriver = FreeAudio Pulse Audio", "; AudioDriver = FreeAudio ALSA", "; AudioDriver = Null", "",
      "[Controls]", "Key=0,38", "Key=3,37", "Key=5,39", "Key=8,40", "Key=10,90", "Key=11,88", "Key=12,67",
      "Key=13,86", "Key=20,305", "Key=99,77"};
  // clang-format on
  for (bool first : {true, false}) {
    SCOPED_TRACE(first ? "first set" : "second set");
    // The whole table is compared later, so slots that the defaults do not set must not carry
    // values over from the round before.
    Options = {};
    DefaultSettings();
    DefaultControls();
    AuxDrivers = kDrivers;
    for (const Value& v : values) *v.where = first ? v.first : v.second;
    const auto savedOptions = Options;
    const auto savedKeys = KeyV;
    SaveIni();
    if (first) {
      EXPECT_EQ(ReadBytes(tree.Files() + "Setup.ini"), Crlf(worked));
    }

    // Cleared again before the load; otherwise a setting that was never written would still hold
    // the right value and pass.
    Options = {};
    DefaultSettings();
    DefaultControls();
    LoadIni();
    EXPECT_EQ(Options, savedOptions);
    EXPECT_EQ(KeyV, savedKeys);
  }
}

// A file left alone in one run is no reason to leave the next run's alone:
// the program's reset forgets it, as a fresh process would.
TEST_F(SettingsRun, TheResetForgetsAFileLeftAlone) {
  const std::string ini = tree.Files() + "Setup.ini";
  // One line of more than 4096 bytes is enough to make the loader mark the file as one to leave
  // alone.
  const std::string mine = "; " + std::string(5000, 'x') + "\r\n";
  tree.UseAsFolders();
  WriteBytes(ini, mine);
  LoadIni();
  SaveIni();
  // This has to hold first: if the save had gone through already, the rest of the test would prove
  // nothing about the reset.
  ASSERT_EQ(ReadBytes(ini), mine);

  std::filesystem::remove(ini);
  FreshState();
  tree.UseAsFolders();
  AuxDrivers = kDrivers;
  DefaultSettings();
  DefaultControls();
  // No load happens in this second half, so the driver choice is made by hand. For kDrivers it
  // gives 1, the name in the expected defaults.
  Options[OPT_AUDIO_DRIVER] = DefaultDriverIndex(kDrivers);
  SaveIni();
  EXPECT_EQ(ReadBytes(ini), Crlf(ExpectedDefaults()));
}

TEST_F(SettingsRun, SaveWithoutFilesFolderWritesNothingElsewhere) {
  std::filesystem::remove_all(tree.Files());
  FilesDir = tree.Files();  // Files/ is gone
  GameDir = tree.Game();
  // A save that fell back to a bare file name would land in the working directory. Moving that to
  // the tree's root puts such a file where the check below finds it.
  std::filesystem::current_path(tree.Root());
  AuxDrivers = kDrivers;
  DefaultSettings();
  SaveIni();
  EXPECT_FALSE(Exists(tree.Root() + "Setup.ini"));
  EXPECT_FALSE(Exists(tree.Files() + "Setup.ini"));
}

// ---- the default driver choice -----------------------------------------------

struct DriverCase {
  std::vector<std::string> names;
  int expected;
  // Prints the names in brackets, so a failing case shows its list; an empty list prints nothing.
  friend void PrintTo(const DriverCase& c, std::ostream* os) {
    for (const auto& n : c.names) *os << "[" << n << "]";
  }
};

class DefaultDriver : public ::testing::TestWithParam<DriverCase> {};

TEST_P(DefaultDriver, ByPrefix) { EXPECT_EQ(DefaultDriverIndex(GetParam().names), GetParam().expected); }

// The last name starting with FreeAudio or DirectSound wins, whichever of the two it is:
// {"FreeAudio", "DirectSound"} gives 1, and so does the reverse order. An OpenAL name counts only
// when there is neither, so {"FreeAudio A", "OpenAL Soft"} gives 0. Upper and lower case are
// alike, as "freeaudio B" shows. Cut-off prefixes do not count, and with no match or an empty list
// the result is 0.
INSTANTIATE_TEST_SUITE_P(
    Lists, DefaultDriver,
    ::testing::Values(DriverCase{{"OpenAL Soft", "FreeAudio A", "freeaudio B", "Null"}, 2},
                      DriverCase{{"OpenAL Soft", "Null"}, 0}, DriverCase{{"Null", "openal Default"}, 1},
                      DriverCase{{"FreeAudio A", "OpenAL Soft"}, 0}, DriverCase{{"DirectSound", "FreeAudio"}, 1},
                      DriverCase{{"FreeAudio", "DirectSound"}, 1}, DriverCase{{"Null", "Silent"}, 0},
                      DriverCase{{"Fre", "Open", "Null"}, 0}, DriverCase{{}, 0}));

TEST_F(SettingsRun, StartUpSetsTheChosenDriver) {
  struct Case {
    // The first list is what the program sees at the start, the second what appears once OpenAL is
    // enabled. An empty second list stands for a machine where OpenAL cannot be enabled.
    std::vector<std::string> names, openal;
    const char* file;
    const char* expected;  // "" when no driver may be set
  } cases[] = {
      {kDrivers, {}, nullptr, "FreeAudio ALSA"},
      // a name that only appears once OpenAL is enabled is not in this run's list
      {{"Null"}, {"OpenAL Default"}, "AudioDriver = OpenAL Default\r\n", "Null"},
      // the chosen OpenAL driver is set only when OpenAL can be enabled
      {{"OpenAL Default", "Null"}, {}, nullptr, ""},
      {{"OpenAL Default", "Null"}, {"OpenAL Device"}, nullptr, "OpenAL Default"},
      {kDrivers, {}, "AudioDriver = Gone\r\n", "FreeAudio Pulse Audio"},
  };
  for (const auto& c : cases) {
    FreshState();
    headless::SetAudioDriverNames(c.names, c.openal);
    tree.UseAsFolders();
    // Cases without a file must not read the one an earlier case left in the shared tree.
    std::filesystem::remove(tree.Files() + "Setup.ini");
    if (c.file) WriteBytes(tree.Files() + "Setup.ini", c.file);
    DefaultSettings();
    // The load is also what sets the driver, after the file has been read. The default choice is
    // therefore made even when there is no file.
    LoadIni();
    std::vector<std::string> set;
    for (const auto& call : headless::SoundCalls())
      if (call.op == "driver") set.push_back(call.text);
    if (std::string(c.expected).empty()) {
      EXPECT_TRUE(set.empty()) << c.file;
    } else {
      // Exactly one call is expected: the default must not be set first and then replaced by the
      // driver named in the file.
      ASSERT_EQ(set.size(), 1u);
      EXPECT_EQ(set[0], c.expected);
    }
  }
}

}  // namespace
