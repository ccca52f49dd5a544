// Files on the real file system, in a fresh temporary folder per test.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/draw.h"
#include "platform/files.h"
#include "tests/support/as_user.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own folder, named after the process id and the test, so test programs running
// side by side do not touch each other's files. Put and Get use the standard streams and not the
// functions under test, so an error in WriteFile or ReadFile cannot cancel itself out.
class FilesTest : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("files_test_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids come round again, so a folder left by a run that died before TearDown could
    // otherwise bring old files into this test.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string P(const std::string& name) const { return (dir / name).string(); }
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  // Binary mode keeps CR LF as two bytes. A file that cannot be opened gives an empty string too,
  // so where existence matters the tests also ask FileType or the fs functions.
  std::string Get(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Asks Eof before each ReadLine, which is how callers are meant to loop. After the last line
  // feed Eof must already be true, or "one\r\n" would yield a second, empty line.
  std::vector<std::string> ReadAll(const std::string& name) const {
    std::vector<std::string> lines;
    int f = ReadFile(P(name));
    // An ASSERT cannot stand here because the function returns a value. A failed open still ends
    // the loop, since Eof(0) is true.
    EXPECT_NE(f, 0);
    while (!Eof(f)) lines.push_back(ReadLine(f));
    EXPECT_TRUE(CloseFile(f));
    return lines;
  }
};

TEST_F(FilesTest, ReadLineSplitsOnLineFeedsAndDropsCarriageReturns) {
  // The NUL case gives its lengths (7 bytes in, 5 out) because a std::string built from a plain
  // literal would stop at the NUL. In "a\r\n\r\n\nb" three line feeds split four lines, "a", "",
  // "" and "b", and the two carriage returns vanish.
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
      {"last line without LF", "one\r\ntwo", {"one", "two"}},
      {"bare LF", "a\nb\n", {"a", "b"}},
      {"empty lines kept", "a\r\n\r\n\nb", {"a", "", "", "b"}},
      {"CR inside a line dropped", "a\rb\r\r\n", {"ab"}},
      {"empty file", "", {}},
      {"Latin-1 bytes and NUL", std::string("\xe9t\xe9\0x\r\n", 7), {std::string("\xe9t\xe9\0x", 5)}},
      {"long line", std::string(100000, 'x') + "\r\nend", {std::string(100000, 'x'), "end"}},
  };
  // The same name is used for each case; opening it for writing truncates it, so nothing of a
  // longer earlier case stays behind.
  for (const auto& c : cases) {
    Put("in.txt", c.bytes);
    EXPECT_EQ(ReadAll("in.txt"), c.lines) << c.what;
  }
  // reading on past the end gives empty lines and stays at the end
  Put("in.txt", "x");
  // With no line feed after "x", the first ReadLine takes the letter and reaches the end in one
  // go.
  int f = ReadFile(P("in.txt"));
  EXPECT_EQ(ReadLine(f), "x");
  EXPECT_TRUE(Eof(f));
  EXPECT_EQ(ReadLine(f), "");
  EXPECT_TRUE(Eof(f));
  CloseFile(f);
}

TEST_F(FilesTest, WriteLineWritesCrLf) {
  int f = WriteFile(P("out.txt"));
  ASSERT_NE(f, 0);
  EXPECT_TRUE(WriteLine(f, "Key=1,38"));
  EXPECT_TRUE(WriteLine(f, ""));
  // A Latin-1 byte must go out as the one byte E9; a conversion to UTF-8 would write the two bytes
  // C3 A9.
  EXPECT_TRUE(WriteLine(f, "\xe9"));
  EXPECT_TRUE(CloseFile(f));
  EXPECT_EQ(Get("out.txt"), "Key=1,38\r\n\r\n\xe9\r\n");
  // WriteFile truncates
  f = WriteFile(P("out.txt"));
  // Nothing is written between opening and closing, so only the opening can have emptied the file.
  EXPECT_TRUE(CloseFile(f));
  EXPECT_EQ(Get("out.txt"), "");
}

TEST_F(FilesTest, FlushStreamPutsLinesOnDiskBeforeClose) {
  int f = WriteFile(P("log.txt"));
  ASSERT_NE(f, 0);
  EXPECT_TRUE(WriteLine(f, "Loading"));
  // Get opens the file a second time and so sees only what has left the stream's own buffer.
  EXPECT_EQ(Get("log.txt"), "") << "small writes stay buffered until flushed";
  EXPECT_TRUE(FlushStream(f));
  EXPECT_EQ(Get("log.txt"), "Loading\r\n");
  EXPECT_TRUE(CloseFile(f));
  // No stream was opened since the close, so the number in f still names nothing.
  EXPECT_FALSE(FlushStream(f)) << "a closed stream";
  int r = ReadFile(P("log.txt"));
  EXPECT_FALSE(FlushStream(r)) << "a reading stream";
  CloseFile(r);
}

TEST_F(FilesTest, BadHandlesAndPathsFailQuietly) {
  EXPECT_EQ(ReadFile(P("missing.txt")), 0);
  EXPECT_EQ(ReadFile(dir.string()), 0) << "a folder is not a readable file";
  // Missing parent folders are not created on the way.
  EXPECT_EQ(WriteFile(P("no/such/folder.txt")), 0);
  EXPECT_EQ(ReadFile(""), 0);
  EXPECT_EQ(ReadLine(0), "");
  EXPECT_EQ(ReadLine(999), "");
  EXPECT_FALSE(WriteLine(-3, "x"));
  // A failed open gives 0, and a loop of the form while (!Eof(f)) ends at once on it instead of
  // spinning.
  EXPECT_TRUE(Eof(0));
  EXPECT_FALSE(CloseFile(0));
  int f = WriteFile(P("w.txt"));
  // Streams have one direction: reading from a writer gives an empty line, and writing to a
  // reader, further down, gives false.
  EXPECT_EQ(ReadLine(f), "") << "a write stream reads nothing";
  EXPECT_TRUE(CloseFile(f));
  EXPECT_FALSE(CloseFile(f)) << "closed twice";
  Put("r.txt", "x\r\n");
  int r = ReadFile(P("r.txt"));
  EXPECT_FALSE(WriteLine(r, "y"));
  CloseFile(r);
  // Checked after the close, so that a refused line that had only been buffered would show up
  // here.
  EXPECT_EQ(Get("r.txt"), "x\r\n");
}

TEST_F(FilesTest, HandlesAreReusedAfterClose) {
  Put("a.txt", "a");
  int a = ReadFile(P("a.txt"));
  int b = ReadFile(P("a.txt"));
  // Opening one file twice gives two separate streams, each with its own handle.
  EXPECT_NE(a, b);
  CloseFile(a);
  int c = ReadFile(P("a.txt"));
  // The freed number is handed out again by the next open. A caller that keeps a handle after
  // CloseFile may therefore reach somebody else's stream with it.
  EXPECT_EQ(c, a);
  CloseFile(b);
  CloseFile(c);
}

TEST_F(FilesTest, CloseReportsLostWrites) {
  // The device is particular to some systems; without it there is no simple way to provoke the
  // error here.
  if (FileType("/dev/full") == FILETYPE_NONE) GTEST_SKIP() << "no /dev/full";
  int f = WriteFile("/dev/full");
  ASSERT_NE(f, 0);
  // Writes to /dev/full fail with "no space left". The six bytes of "lost\r\n" fit in the buffer,
  // so the error may appear only when CloseFile flushes them; that is why the result that counts
  // is the one from the close.
  WriteLine(f, "lost");
  EXPECT_FALSE(CloseFile(f));
}

TEST_F(FilesTest, FileTypesAndFolders) {
  Put("file.txt", "x");
  fs::create_directory(dir / "sub");
  // A trailing slash does not change what a folder is, and a path that goes on below a plain file
  // counts as nothing there.
  struct Case {
    std::string path;
    int type;
  } cases[] = {{P("file.txt"), FILETYPE_FILE}, {P("sub"), FILETYPE_DIR}, {P("sub/"), FILETYPE_DIR},
               {P("nothing"), FILETYPE_NONE},  {"", FILETYPE_NONE},      {P("file.txt/x"), FILETYPE_NONE}};
  for (const auto& c : cases) EXPECT_EQ(FileType(c.path), c.type) << c.path;

  // The current folder belongs to the whole process, so it is kept here and put back below; later
  // tests would otherwise start inside a folder that TearDown has deleted.
  const std::string before = CurrentDir();
  ASSERT_TRUE(ChangeDir(P("sub")));
  // The temporary folder may itself be reached through links, and CurrentDir reports the resolved
  // path, hence the canonical form for comparison.
  EXPECT_EQ(CurrentDir(), fs::canonical(dir / "sub").string());
  EXPECT_EQ(FileType("../file.txt"), FILETYPE_FILE);
  EXPECT_FALSE(ChangeDir("nowhere"));
  EXPECT_FALSE(ChangeDir(""));
  ASSERT_TRUE(ChangeDir(before));
  EXPECT_NE(CurrentDir().back(), '/');

  EXPECT_TRUE(CreateDir(P("made")));
  EXPECT_TRUE(CreateDir(P("made"))) << "already there";
  // An existing folder counts as success, an existing file under the same name does not.
  EXPECT_FALSE(CreateDir(P("file.txt")));
  // A rename may also move the file to another folder, here on the same file system.
  EXPECT_TRUE(RenameFile(P("file.txt"), P("made/moved.txt")));
  EXPECT_EQ(FileType(P("made/moved.txt")), FILETYPE_FILE);
  EXPECT_FALSE(DeleteFile(P("made"))) << "folders are not deleted as files";
  EXPECT_TRUE(DeleteFile(P("made/moved.txt")));
  EXPECT_FALSE(DeleteFile(P("made/moved.txt")));
}

TEST_F(FilesTest, SaveLinesAtomicReplacesWholeFile) {
  Put("scores.dat", "old\r\n");
  ASSERT_TRUE(SaveLinesAtomic(P("scores.dat"), {"a", "", "b"}));
  // The old five bytes are gone and the empty middle line is kept as a bare CR LF; the list is
  // written whole and not appended.
  EXPECT_EQ(Get("scores.dat"), "a\r\n\r\nb\r\n");
  EXPECT_EQ(FileType(P("scores.dat.tmp")), FILETYPE_NONE);
  ASSERT_TRUE(SaveLinesAtomic(P("new.dat"), {}));
  EXPECT_EQ(Get("new.dat"), "");
}

TEST_F(FilesTest, SaveLinesAtomicKeepsOldFileOnFailure) {
  Put("Setup.ini", "[Graphics]\r\nWidth=800\r\n");
  // what lies at a temporary's old fixed name is someone's, and the save
  // does not need the name
  fs::create_directory(dir / "Setup.ini.tmp");
  // With something inside, the folder cannot be taken away by a plain remove, nor can a file be
  // renamed over it, so a save that relied on this name would fail.
  fs::create_directory(dir / "Setup.ini.tmp" / "inside");
  Put("scores.dat", "old\r\n");
  Put("scores.dat.tmp", "someone's\r\n");
  EXPECT_TRUE(SaveLinesAtomic(P("Setup.ini"), {"new"}));
  EXPECT_TRUE(SaveLinesAtomic(P("scores.dat"), {"new"}));
  EXPECT_EQ(Get("Setup.ini"), "new\r\n");
  EXPECT_EQ(Get("scores.dat"), "new\r\n");
  EXPECT_EQ(FileType(P("Setup.ini.tmp/inside")), FILETYPE_DIR) << "someone's folder is left alone";
  EXPECT_EQ(Get("scores.dat.tmp"), "someone's\r\n");
  fs::remove_all(dir / "Setup.ini.tmp");
  fs::remove(dir / "scores.dat.tmp");

  // the target folder does not exist
  EXPECT_FALSE(SaveLinesAtomic(P("gone/Setup.ini"), {"x"}));
  // the target is a folder
  fs::create_directory(dir / "folder");
  // A file cannot be renamed over a folder, so the save has to report false and also clear away
  // whatever it had made on the way.
  EXPECT_FALSE(SaveLinesAtomic(P("folder"), {"x"}));
  EXPECT_EQ(FileType(P("folder")), FILETYPE_DIR);
  EXPECT_EQ(FileType(P("folder.tmp")), FILETYPE_NONE);
}

TEST_F(FilesTest, SaveLinesAtomicKeepsOldFileWhenTheDiskFillsUp) {
  Put("scores.dat", "keep me\r\n");
  // a file size limit makes the write fail half-way, as a full disk would
  // (works for root too, unlike a read-only folder)
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  // Only the soft limit is lowered. The hard one stays, so the old value can be set again without
  // special rights.
  small.rlim_cur = 4096;
  // SIGXFSZ has to be ignored before this takes effect: its default action ends the process, while
  // ignored it lets the write fail with an error code.
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // 1000 lines of 100 letters plus CR LF make 102000 bytes, far over the limit of 4096.
  bool ok = SaveLinesAtomic(P("scores.dat"), std::vector<std::string>(1000, std::string(100, 'x')));
  int f = WriteFile(P("big.txt"));
  bool lineOk = true;
  // WriteLine stands to the left of && so that it is still called after an earlier line has
  // failed; the other way round the loop would stop writing at the first failure.
  for (int i = 0; i < 1000; ++i) lineOk = WriteLine(f, std::string(100, 'y')) && lineOk;
  bool closeOk = CloseFile(f);
  // The limit and the handler go back before the first check, because a failing check writes
  // output of its own. The results wait in variables until then.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(ok);
  EXPECT_EQ(Get("scores.dat"), "keep me\r\n");
  EXPECT_EQ(FileType(P("scores.dat.tmp")), FILETYPE_NONE) << "the temporary is removed";
  // Buffering decides whether the failure shows in a line or at the close, so one of the two being
  // false is enough.
  EXPECT_FALSE(lineOk && closeOk) << "a lost write is reported";
}

// ---- files the player owns: what a save may and may not replace ----------

enum class Target { Plain, ReadOnly, Link, LinkChain, DanglingLink, Pipe, TempIsLink, SizeLimit };

// The two flags are separate because a refused save must be checked twice: in what it returns and
// in what it leaves on disk.
struct SaveCase {
  const char* what;
  Target target;
  bool saved;     // SaveLinesAtomic's result
  bool replaced;  // the file the name leads to holds the new lines
};

// Adds a second folder, used as the place links lead to, and opens both to other users, since the
// saves are also run in a child process without privileges.
class SaveTargets : public FilesTest {
 protected:
  // A folder the unprivileged user may write in too.
  void SetUp() override {
    FilesTest::SetUp();
    fs::create_directories(dir / "other");
    // Set explicitly because the umask trims the rights of newly made folders. Without it the
    // unprivileged saves would fail on the folder and not for the reason the case is about.
    fs::permissions(dir, fs::perms::all);
    fs::permissions(dir / "other", fs::perms::all);
  }
  // Lays out "Setup.ini" as the case wants; returns the path of the file
  // that holds the player's data (the link target for links).
  std::string Prepare(Target t) {
    const std::string old = "[Graphics]\r\nWidth=1024\r\n";
    // writable by the unprivileged user as well
    auto Put = [this](const std::string& name, const std::string& bytes) {
      // The class name is needed: the local Put hides the inherited one and would otherwise be the
      // name found here.
      FilesTest::Put(name, bytes);
      fs::permissions(dir / name, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                      fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
    };
    switch (t) {
      case Target::Plain:
      case Target::SizeLimit: Put("Setup.ini", old); return P("Setup.ini");
      case Target::ReadOnly:
        Put("Setup.ini", old);
        fs::permissions(dir / "Setup.ini", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        return P("Setup.ini");
      case Target::Link:
        Put("other/real.ini", old);
        // A relative link is resolved from the folder it lies in, so this one leads to
        // "other/real.ini" under the test folder.
        fs::create_symlink("other/real.ini", dir / "Setup.ini");
        return P("other/real.ini");
      case Target::LinkChain:
        Put("other/real.ini", old);
        // Two hops: Setup.ini leads by full path to hop.ini, which leads on to real.ini next to
        // it.
        fs::create_symlink("real.ini", dir / "other" / "hop.ini");
        fs::create_symlink(dir / "other" / "hop.ini", dir / "Setup.ini");
        return P("other/real.ini");
      // The returned file does not exist, and the test expects it still not to exist after the
      // save.
      case Target::DanglingLink: fs::create_symlink("other/new.ini", dir / "Setup.ini"); return P("other/new.ini");
      case Target::Pipe: ::mkfifo(P("Setup.ini").c_str(), 0666); return P("Setup.ini");
      case Target::TempIsLink:
        Put("Setup.ini", old);
        Put("other/victim", "victim\r\n");
        fs::create_symlink("other/victim", dir / "Setup.ini.tmp");
        return P("Setup.ini");
    }
    // Each Target returns inside the switch, so this is reached only by a value outside the enum.
    return "";
  }
};

TEST_F(SaveTargets, OnlyTheFileItselfIsEverReplaced) {
  const SaveCase cases[] = {
      {"plain file", Target::Plain, true, true},
      {"read-only file stays as it is", Target::ReadOnly, false, false},
      {"a link and its target left alone", Target::Link, false, false},
      {"a chain of links left alone", Target::LinkChain, false, false},
      {"a dangling link creates nothing", Target::DanglingLink, false, false},
      {"named pipe left alone", Target::Pipe, false, false},
      {"a link at the old temporary name leads nowhere", Target::TempIsLink, true, true},
      {"file-size limit: a failed save, not a killed program", Target::SizeLimit, false, false},
  };
  // 200 lines of 42 bytes each with CR LF make 8400 bytes, well over the 1000 that the SizeLimit
  // case allows.
  const std::vector<std::string> lines(200, std::string(40, 'n'));
  std::string fresh;
  for (const auto& l : lines) fresh += l + "\r\n";

  // Both rounds expect the same results. Root may write to a read-only file, and a rename asks for
  // rights on the folder and not on the file, so the refusal must come from the save itself.
  for (bool unprivileged : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (unprivileged ? " (as nobody)" : ""));
      // Clears what the last case left. Removing a link takes away the link and not its target, so
      // Setup.ini and the file it led to are cleared separately.
      for (const auto& e : fs::directory_iterator(dir / "other")) fs::remove_all(e.path());
      for (const char* n : {"Setup.ini", "Setup.ini.tmp"}) fs::remove(dir / n);
      const std::string data = Prepare(c.target);
      const bool linked = fs::is_symlink(dir / "Setup.ini");
      // Reading a pipe that has no writer would block. For the others the full path is turned back
      // into a name below the test folder, as Get expects; a dangling link gives an empty string.
      const std::string before = c.target == Target::Pipe ? "" : Get(fs::path(data).lexically_relative(dir));
      const auto modeBefore = fs::status(data).permissions();

      testsupport::ChildOptions opt;
      opt.unprivileged = unprivileged;
      if (c.target == Target::SizeLimit) opt.fileSizeLimit = 1000;
      // The save runs in a child, so the lowered limit and the change of user do not stay with the
      // test program. The child passes the bool on as 1 or 0.
      const int result = testsupport::InChild([&] { return SaveLinesAtomic(P("Setup.ini"), lines) ? 1 : 0; }, opt);
      // Results from kKilledBy upwards stand for a signal, which must not be taken for an ordinary
      // refusal.
      ASSERT_LT(result, testsupport::kKilledBy)
          << "the save ended the process, signal " << result - testsupport::kKilledBy;
      EXPECT_EQ(result, c.saved ? 1 : 0);

      if (c.target == Target::Pipe) {
        EXPECT_EQ(fs::status(data).type(), fs::file_type::fifo);
      } else {
        const std::string now = Get(fs::path(data).lexically_relative(dir));
        EXPECT_EQ(now, c.replaced ? fresh : before);
        if (c.target != Target::DanglingLink) {
          // This also holds where the file was replaced: a new file put in the old one's place
          // must carry the old one's rights, 0666 for the plain case.
          EXPECT_EQ(fs::status(data).permissions(), modeBefore);
        } else {
          EXPECT_FALSE(fs::exists(data)) << "nothing is made through the link";
        }
      }
      EXPECT_EQ(fs::is_symlink(dir / "Setup.ini"), linked) << "a link stays a link";
      if (c.target == Target::TempIsLink) {
        EXPECT_EQ(Get("other/victim"), "victim\r\n");
        EXPECT_TRUE(fs::is_symlink(dir / "Setup.ini.tmp")) << "someone's link is left alone";
        // Has to go before the scan below, which would report it as a leftover of the save.
        fs::remove(dir / "Setup.ini.tmp");
      }
      // Both folders are scanned because a temporary could have been made beside the name or
      // beside the link's target.
      for (const auto& e : fs::directory_iterator(dir))
        EXPECT_NE(e.path().extension(), ".tmp") << "temporary left behind: " << e.path();
      for (const auto& e : fs::directory_iterator(dir / "other"))
        EXPECT_NE(e.path().extension(), ".tmp") << "temporary left behind: " << e.path();
    }
  }
}

// What a reader may open: only regular files, without blocking, and never
// more than the caps.
TEST_F(SaveTargets, ReadingStopsAtSpecialFilesAndCaps) {
  ::mkfifo(P("pipe").c_str(), 0666);
  // Both devices deliver bytes without end, so a reader that followed the links would not reach an
  // end of file.
  fs::create_symlink("/dev/zero", dir / "zero");
  fs::create_symlink("/dev/urandom", dir / "random");
  Put("unreadable", "Width=1024\r\n");
  fs::permissions(dir / "unreadable", fs::perms::none);
  struct Case {
    const char* what;
    std::string path;
    bool unprivileged;
  } refused[] = {
      {"named pipe, no writer", P("pipe"), false},
      {"link to /dev/zero", P("zero"), false},
      {"link to /dev/urandom", P("random"), false},
      {"folder", dir.string(), false},
      {"mode 000 for a non-root user", P("unreadable"), true},
  };
  for (const auto& c : refused) {
    // An open that blocks would hang the whole test program, so it is tried in a child; one that
    // had to be killed comes back as a number from kKilledBy upwards.
    const int r = testsupport::InChild(
        [&] {
          int h = ReadFile(c.path);
          return h == 0 ? 0 : 1;
        },
        {c.unprivileged, -1, 10});
    EXPECT_EQ(r, 0) << c.what << (r >= testsupport::kKilledBy ? ": hung" : ": opened");
    // Shows that the refusal was not simply due to a missing path.
    EXPECT_NE(FileType(c.path), FILETYPE_NONE) << c.what << " exists";
  }

  // a long line is cut at the line cap and its rest skipped
  Put("long.txt", std::string(5000, 'a') + "\r\nnext\r\n" + std::string(300, 'b'));
  // The arguments are the byte cap, then the line cap. Of the 5000 letters 100 are kept and 4900
  // dropped along with the line end, so the next call starts cleanly at "next".
  int f = ReadFile(P("long.txt"), 1 << 20, 100);
  std::vector<std::string> lines;
  while (!Eof(f)) lines.push_back(ReadLine(f));
  CloseFile(f);
  EXPECT_EQ(lines, (std::vector<std::string>{std::string(100, 'a'), "next", std::string(100, 'b')}));

  // a file larger than the byte cap is read as far as the cap
  Put("big.txt", std::string(3000, 'x') + "\n" + std::string(3000, 'y') + "\n");
  // The first line and its line feed use 3001 of the 4000 bytes, which leaves 999 for the second.
  // The line cap of 10000 plays no part.
  f = ReadFile(P("big.txt"), 4000, 10000);
  lines.clear();
  while (!Eof(f)) lines.push_back(ReadLine(f));
  CloseFile(f);
  EXPECT_EQ(lines, (std::vector<std::string>{std::string(3000, 'x'), std::string(999, 'y')}));

  // a sparse file of 1 GiB with no line end: the default caps hold the memory
  {
    std::ofstream(dir / "huge.bin").close();
    // Growing the file this way stores no data, yet it reads back as zero bytes, so no line feed
    // is met anywhere.
    fs::resize_file(dir / "huge.bin", 1LL << 30);
    f = ReadFile(P("huge.bin"));
    ASSERT_NE(f, 0);
    size_t total = 0, longest = 0, count = 0;
    while (!Eof(f)) {
      const size_t n = ReadLine(f).size();
      total += n;
      longest = std::max(longest, n);
      ++count;
    }
    CloseFile(f);
    // Skipping the rest of the overlong line runs into the read cap, where Eof turns true; hence
    // one line and not a series of pieces.
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(longest, kLineCap);
    EXPECT_LE(total, static_cast<size_t>(kReadCap));
  }
}

// A whole read within its caps, or a reason why not.
TEST_F(FilesTest, ReadLinesTellsAFileThatFitsItsCapsFromOneThatDoesNot) {
  Put("fits.txt", std::string(10, 'a') + "\r\n" + std::string(8, 'b'));  // 20 bytes, lines of 10 and 8
  // 10 + 2 + 9 = 21 bytes against a cap of 20, while both lines are within the line cap of 10.
  Put("over.txt", std::string(10, 'a') + "\r\n" + std::string(9, 'b'));
  // Small enough as a file, so it is the line of 11 that stops the read.
  Put("longline.txt", "ok\r\n" + std::string(11, 'c') + "\r\nx");  // 18 bytes
  Put("empty.txt", "");
  std::ofstream(dir / "huge.bin").close();
  fs::resize_file(dir / "huge.bin", 1LL << 30);  // sparse: nothing of it may be read
  fs::create_symlink("nowhere.txt", dir / "dangling");
  fs::create_directory(dir / "folder");
  // When a line is too long, the function has already been given the lines before it, here "ok",
  // so a caller must be ready to drop them. An oversized file is refused before the first call.
  // The empty file differs from the Eof loop, which gives no line at all.
  struct Case {
    const char* what;
    std::string name;
    LinesRead result;
    std::vector<std::string> lines;  // what fn was given
  } cases[] = {
      {"exactly at both caps", "fits.txt", LinesRead::Read, {std::string(10, 'a'), std::string(8, 'b')}},
      {"one byte over the file cap", "over.txt", LinesRead::TooBig, {}},
      {"a line over the line cap", "longline.txt", LinesRead::LineTooLong, {"ok"}},
      {"an empty file is one empty line", "empty.txt", LinesRead::Read, {""}},
      {"1 GiB, sparse", "huge.bin", LinesRead::TooBig, {}},
      {"missing", "missing.txt", LinesRead::Missing, {}},
      {"a link that leads nowhere", "dangling", LinesRead::Unreadable, {}},
      {"a folder", "folder", LinesRead::Unreadable, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> got;
    EXPECT_EQ(ReadLines(P(c.name), 20, 10, [&](std::string& l) { got.push_back(l); }), c.result);
    EXPECT_EQ(got, c.lines);
  }
}

// The program's own scratch files (the log, the marker, screenshots) never
// write through a link: a link in their place becomes a file of their own.
TEST_F(FilesTest, ScratchFilesReplaceALinkInTheirPlace) {
  const std::string theirs = "export PATH=/usr/bin\n";
  Pixmap picture;
  picture.width = picture.height = 2;
  // Two by two pixels of four bytes each make the 16.
  picture.pixels.assign(16, 200);
  struct Writer {
    const char* what;
    std::function<bool(const std::string&)> write;
  } writers[] = {
      {"WriteFile",
       [](const std::string& p) {
         const int f = WriteFile(p);
         return f != 0 && WriteLine(f, "log") && CloseFile(f);
       }},
      {"SavePixmapPNG", [&](const std::string& p) { return SavePixmapPNG(picture, p, 9); }},
  };
  // Each writer meets a link to an existing file and a link to nothing. Unlike SaveLinesAtomic,
  // which refuses a link, these must succeed and take the link's place.
  for (const auto& w : writers) {
    for (bool dangling : {false, true}) {
      SCOPED_TRACE(std::string(w.what) + (dangling ? ", dangling link" : ", link to a file of the player's"));
      fs::remove(dir / "scratch");
      fs::remove(dir / "profile");
      if (!dangling) Put("profile", theirs);
      fs::create_symlink("profile", dir / "scratch");
      EXPECT_TRUE(w.write(P("scratch")));
      EXPECT_FALSE(fs::is_symlink(dir / "scratch"));
      EXPECT_TRUE(fs::is_regular_file(dir / "scratch"));
      EXPECT_GT(fs::file_size(dir / "scratch"), 0u);
      if (dangling) EXPECT_FALSE(fs::exists(dir / "profile")) << "nothing made through the link";
      else EXPECT_EQ(Get("profile"), theirs);
    }
  }
}

TEST_F(SaveTargets, FolderLockIsExclusiveBetweenProcesses) {
  Put("scores.dat", "");
  // Stays held until UnlockFolder below, across the attempts of both children.
  const int mine = LockFolder(P("scores.dat"));
  ASSERT_NE(mine, 0);
  // another process cannot have it while it is held, through a link neither
  fs::create_symlink(dir / "scores.dat", dir / "other" / "link.dat");
  // The child answers 0 when it did not get the lock, which is the wanted outcome, so a lock
  // wrongly granted shows as 1.
  EXPECT_EQ(testsupport::InChild([&] { return LockFolder(P("scores.dat"), 50) == 0 ? 0 : 1; }), 0);
  // The link lies in another folder, so the lock can only clash if the link is followed before the
  // folder is chosen.
  EXPECT_EQ(testsupport::InChild([&] { return LockFolder(P("other/link.dat"), 50) == 0 ? 0 : 1; }), 0);
  UnlockFolder(mine);
  // The sense is turned round here: now the child must get the lock, which shows that the refusals
  // came from the holder and not from the path.
  EXPECT_EQ(testsupport::InChild([&] { return LockFolder(P("scores.dat"), 50) != 0 ? 0 : 1; }), 0);
}

}  // namespace
