// Files on the real file system, in a fresh temporary folder per test.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("files_test_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string P(const std::string& name) const { return (dir / name).string(); }
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::vector<std::string> ReadAll(const std::string& name) const {
    std::vector<std::string> lines;
    int f = ReadFile(P(name));
    EXPECT_NE(f, 0);
    while (!Eof(f)) lines.push_back(ReadLine(f));
    EXPECT_TRUE(CloseFile(f));
    return lines;
  }
};

TEST_F(FilesTest, ReadLineSplitsOnLineFeedsAndDropsCarriageReturns) {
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
  for (const auto& c : cases) {
    Put("in.txt", c.bytes);
    EXPECT_EQ(ReadAll("in.txt"), c.lines) << c.what;
  }
  // reading on past the end gives empty lines and stays at the end
  Put("in.txt", "x");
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
  EXPECT_TRUE(WriteLine(f, "\xe9"));
  EXPECT_TRUE(CloseFile(f));
  EXPECT_EQ(Get("out.txt"), "Key=1,38\r\n\r\n\xe9\r\n");
  // WriteFile truncates
  f = WriteFile(P("out.txt"));
  EXPECT_TRUE(CloseFile(f));
  EXPECT_EQ(Get("out.txt"), "");
}

TEST_F(FilesTest, FlushStreamPutsLinesOnDiskBeforeClose) {
  int f = WriteFile(P("log.txt"));
  ASSERT_NE(f, 0);
  EXPECT_TRUE(WriteLine(f, "Loading"));
  EXPECT_EQ(Get("log.txt"), "") << "small writes stay buffered until flushed";
  EXPECT_TRUE(FlushStream(f));
  EXPECT_EQ(Get("log.txt"), "Loading\r\n");
  EXPECT_TRUE(CloseFile(f));
  EXPECT_FALSE(FlushStream(f)) << "a closed stream";
  int r = ReadFile(P("log.txt"));
  EXPECT_FALSE(FlushStream(r)) << "a reading stream";
  CloseFile(r);
}

TEST_F(FilesTest, BadHandlesAndPathsFailQuietly) {
  EXPECT_EQ(ReadFile(P("missing.txt")), 0);
  EXPECT_EQ(ReadFile(dir.string()), 0) << "a folder is not a readable file";
  EXPECT_EQ(WriteFile(P("no/such/folder.txt")), 0);
  EXPECT_EQ(ReadFile(""), 0);
  EXPECT_EQ(ReadLine(0), "");
  EXPECT_EQ(ReadLine(999), "");
  EXPECT_FALSE(WriteLine(-3, "x"));
  EXPECT_TRUE(Eof(0));
  EXPECT_FALSE(CloseFile(0));
  int f = WriteFile(P("w.txt"));
  EXPECT_EQ(ReadLine(f), "") << "a write stream reads nothing";
  EXPECT_TRUE(CloseFile(f));
  EXPECT_FALSE(CloseFile(f)) << "closed twice";
  Put("r.txt", "x\r\n");
  int r = ReadFile(P("r.txt"));
  EXPECT_FALSE(WriteLine(r, "y"));
  CloseFile(r);
  EXPECT_EQ(Get("r.txt"), "x\r\n");
}

TEST_F(FilesTest, HandlesAreReusedAfterClose) {
  Put("a.txt", "a");
  int a = ReadFile(P("a.txt"));
  int b = ReadFile(P("a.txt"));
  EXPECT_NE(a, b);
  CloseFile(a);
  int c = ReadFile(P("a.txt"));
  EXPECT_EQ(c, a);
  CloseFile(b);
  CloseFile(c);
}

TEST_F(FilesTest, CloseReportsLostWrites) {
  if (FileType("/dev/full") == FILETYPE_NONE) GTEST_SKIP() << "no /dev/full";
  int f = WriteFile("/dev/full");
  ASSERT_NE(f, 0);
  WriteLine(f, "lost");
  EXPECT_FALSE(CloseFile(f));
}

TEST_F(FilesTest, FileTypesAndFolders) {
  Put("file.txt", "x");
  fs::create_directory(dir / "sub");
  struct Case {
    std::string path;
    int type;
  } cases[] = {{P("file.txt"), FILETYPE_FILE}, {P("sub"), FILETYPE_DIR}, {P("sub/"), FILETYPE_DIR},
               {P("nothing"), FILETYPE_NONE}, {"", FILETYPE_NONE}, {P("file.txt/x"), FILETYPE_NONE}};
  for (const auto& c : cases) EXPECT_EQ(FileType(c.path), c.type) << c.path;

  const std::string before = CurrentDir();
  ASSERT_TRUE(ChangeDir(P("sub")));
  EXPECT_EQ(CurrentDir(), fs::canonical(dir / "sub").string());
  EXPECT_EQ(FileType("../file.txt"), FILETYPE_FILE);
  EXPECT_FALSE(ChangeDir("nowhere"));
  EXPECT_FALSE(ChangeDir(""));
  ASSERT_TRUE(ChangeDir(before));
  EXPECT_NE(CurrentDir().back(), '/');

  EXPECT_TRUE(CreateDir(P("made")));
  EXPECT_TRUE(CreateDir(P("made"))) << "already there";
  EXPECT_FALSE(CreateDir(P("file.txt")));
  EXPECT_TRUE(RenameFile(P("file.txt"), P("made/moved.txt")));
  EXPECT_EQ(FileType(P("made/moved.txt")), FILETYPE_FILE);
  EXPECT_FALSE(DeleteFile(P("made"))) << "folders are not deleted as files";
  EXPECT_TRUE(DeleteFile(P("made/moved.txt")));
  EXPECT_FALSE(DeleteFile(P("made/moved.txt")));
}

TEST_F(FilesTest, SaveLinesAtomicReplacesWholeFile) {
  Put("scores.dat", "old\r\n");
  ASSERT_TRUE(SaveLinesAtomic(P("scores.dat"), {"a", "", "b"}));
  EXPECT_EQ(Get("scores.dat"), "a\r\n\r\nb\r\n");
  EXPECT_EQ(FileType(P("scores.dat.tmp")), FILETYPE_NONE);
  ASSERT_TRUE(SaveLinesAtomic(P("new.dat"), {}));
  EXPECT_EQ(Get("new.dat"), "");
}

TEST_F(FilesTest, SaveLinesAtomicKeepsOldFileOnFailure) {
  Put("Setup.ini", "[Graphics]\r\nWidth=800\r\n");
  // the temporary name is taken by a folder
  fs::create_directory(dir / "Setup.ini.tmp");
  fs::create_directory(dir / "Setup.ini.tmp" / "inside");
  EXPECT_FALSE(SaveLinesAtomic(P("Setup.ini"), {"broken"}));
  EXPECT_EQ(Get("Setup.ini"), "[Graphics]\r\nWidth=800\r\n");
  EXPECT_EQ(FileType(P("Setup.ini.tmp/inside")), FILETYPE_DIR) << "someone's folder is left alone";
  fs::remove_all(dir / "Setup.ini.tmp");

  // the target folder does not exist
  EXPECT_FALSE(SaveLinesAtomic(P("gone/Setup.ini"), {"x"}));
  // the target is a folder
  fs::create_directory(dir / "folder");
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
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool ok = SaveLinesAtomic(P("scores.dat"), std::vector<std::string>(1000, std::string(100, 'x')));
  int f = WriteFile(P("big.txt"));
  bool lineOk = true;
  for (int i = 0; i < 1000; ++i) lineOk = WriteLine(f, std::string(100, 'y')) && lineOk;
  bool closeOk = CloseFile(f);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(ok);
  EXPECT_EQ(Get("scores.dat"), "keep me\r\n");
  EXPECT_EQ(FileType(P("scores.dat.tmp")), FILETYPE_NONE) << "the temporary is removed";
  EXPECT_FALSE(lineOk && closeOk) << "a lost write is reported";
}

}  // namespace
