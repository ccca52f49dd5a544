// Files and folders on the real file system. Streams are small int handles
// into a table; writes are buffered and any failure is remembered until close.
#include "platform/files.h"

#include "streams.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <thread>

namespace {

// One open file, in one direction. For input, the characters from readPos on are unread and those
// before it wait to be erased by Fill. Destroying a Stream does not close fd; CloseFile does both.
struct Stream {
  int fd = -1;
  bool writing = false;
  bool failed = false;  // a write or read error happened
  std::string buffer;   // pending output, or read-ahead input
  size_t readPos = 0;
  bool atEnd = false;      // the descriptor has no more input
  long long readLeft = 0;  // bytes still allowed from the descriptor
  size_t maxLine = 0;
};

struct FileTable {
  std::vector<std::unique_ptr<Stream>> streams;  // handle = index + 1
  std::set<std::string> reported;                // "path\nproblem" already on stderr
} files;

constexpr size_t kWriteChunk = 64 * 1024;
constexpr size_t kReadChunk = 16 * 1024;

// Null for 0, for a number out of range and for a closed handle. The table owns the stream, so the
// pointer ends with CloseFile.
Stream* Find(int handle) {
  if (handle < 1 || static_cast<size_t>(handle) > files.streams.size()) return nullptr;
  return files.streams[static_cast<size_t>(handle) - 1].get();
}

// Takes the lowest free place, so a closed handle's number soon names another stream. On 0 the
// Stream is gone but its descriptor still open, and the caller must close it.
int Store(std::unique_ptr<Stream> s) {
  for (size_t i = 0; i < files.streams.size(); ++i) {
    if (!files.streams[i]) {
      files.streams[i] = std::move(s);
      return static_cast<int>(i) + 1;
    }
  }
  if (files.streams.size() >= static_cast<size_t>(INT_MAX - 1)) return 0;
  files.streams.push_back(std::move(s));
  return static_cast<int>(files.streams.size());
}

bool WriteAll(int fd, const char* data, size_t len) {
  while (len > 0) {
    // write may take fewer bytes than asked; the loop goes on with the rest. On failure errno is
    // left for the caller's message.
    ssize_t n = ::write(fd, data, len);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    len -= static_cast<size_t>(n);
  }
  return true;
}

bool Flush(Stream& s) {
  if (!s.buffer.empty()) {
    // A failure sticks: the pending output is dropped, later WriteLine calls are refused and
    // CloseFile returns false.
    if (!WriteAll(s.fd, s.buffer.data(), s.buffer.size())) s.failed = true;
    s.buffer.clear();
  }
  return !s.failed;
}

// Refills the read-ahead; false when nothing more can be read.
bool Fill(Stream& s) {
  if (s.atEnd) return false;
  if (s.readPos > 0) {
    // Erasing what was read moves the text, so positions in the buffer taken before a Fill no
    // longer hold after it.
    s.buffer.erase(0, s.readPos);
    s.readPos = 0;
  }
  char chunk[kReadChunk];
  // The byte allowance running out looks like the end of the file here. Callers that must tell the
  // two apart allow one byte more than their limit.
  if (s.readLeft <= 0) {
    s.atEnd = true;
    return false;
  }
  const size_t want =
      s.readLeft < static_cast<long long>(sizeof chunk) ? static_cast<size_t>(s.readLeft) : sizeof chunk;
  while (true) {
    ssize_t n = ::read(s.fd, chunk, want);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) s.failed = true;
      s.atEnd = true;
      return false;
    }
    s.buffer.append(chunk, static_cast<size_t>(n));
    s.readLeft -= n;
    return true;
  }
}

int OpenFd(const std::string& path, int flags) {
  if (path.empty()) return -1;
  int fd;
  // The mode counts only when the call creates the file, and the umask still narrows it. Programs
  // started from this one do not inherit the descriptor.
  do fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  while (fd < 0 && errno == EINTR);
  return fd;
}

// "a/b.ini" gives "a", "/b.ini" gives "/" and a bare "b.ini" gives ".".
std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// A file beyond the size limit (ulimit -f) must fail the write, not end the
// program; a handler the program set itself is left alone.
void IgnoreFileSizeSignal() {
  struct sigaction now {};
  // With the signal ignored, write returns an error instead, which WriteAll passes on.
  if (::sigaction(SIGXFSZ, nullptr, &now) == 0 && now.sa_handler == SIG_DFL) std::signal(SIGXFSZ, SIG_IGN);
}

// Write permission as the owner means it: a file without any write bit is
// read-only even for root, who could write it anyway.
bool ReadOnly(const std::string& path, const struct stat& st) {
  return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

// Syncing the folder puts a rename on disk, not just the file's content. The result tells whether
// the folder could be opened, not whether the sync worked.
bool SyncFolderOf(const std::string& path) {
  int fd = OpenFd(FolderOf(path), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  ::fsync(fd);
  ::close(fd);
  return true;
}

}  // namespace

// Follows links: a link to a folder is a folder and a broken link is nothing. Devices and pipes
// count as files.
int FileType(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return FILETYPE_NONE;
  return S_ISDIR(st.st_mode) ? FILETYPE_DIR : FILETYPE_FILE;
}

std::string CurrentDir() {
  std::string buf(4096, '\0');
  while (::getcwd(buf.data(), buf.size()) == nullptr) {
    // The buffer doubles while the path does not fit, up to 2 MiB; another error ends the loop at
    // once with "".
    if (errno != ERANGE || buf.size() > (1u << 20)) return "";
    buf.resize(buf.size() * 2);
  }
  buf.resize(std::char_traits<char>::length(buf.c_str()));
  while (buf.size() > 1 && buf.back() == '/') buf.pop_back();
  return buf;
}

bool ChangeDir(const std::string& path) { return !path.empty() && ::chdir(path.c_str()) == 0; }

bool CreateDir(const std::string& path) {
  if (path.empty()) return false;
  if (::mkdir(path.c_str(), 0755) == 0) return true;
  // errno is tested first, since the stat inside FileType may overwrite it.
  return errno == EEXIST && FileType(path) == FILETYPE_DIR;
}

// The type check follows links but unlink does not: for a link to a file the link goes and the
// file stays, while a link to a folder is refused.
bool DeleteFile(const std::string& path) {
  if (FileType(path) != FILETYPE_FILE) return false;
  return ::unlink(path.c_str()) == 0;
}

bool RenameFile(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return false;
  // Replaces an existing file at the target, and fails when the two paths lie on different file
  // systems.
  return std::rename(from.c_str(), to.c_str()) == 0;
}

int ReadFile(const std::string& path, long long maxBytes, size_t maxLine) {
  // Non-blocking, so that opening a named pipe returns at once; only a
  // regular file is read, so a link to /dev/zero cannot fill the memory.
  int fd = OpenFd(path, O_RDONLY | O_NONBLOCK);
  if (fd < 0) return 0;
  struct stat st {};
  // Checks the opened descriptor rather than the path, so the file tested is the file read even if
  // the name changes hands in between.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return 0;
  }
  const int fl = ::fcntl(fd, F_GETFL);
  if (fl != -1) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  auto s = std::make_unique<Stream>();
  s->fd = fd;
  // An allowance of 0 or less opens the file but reads as empty.
  s->readLeft = maxBytes > 0 ? maxBytes : 0;
  s->maxLine = maxLine;
  int h = Store(std::move(s));
  if (h == 0) ::close(fd);
  return h;
}

int OpenScratchFd(const std::string& path) {
  // Non-blocking, so that a named pipe in the file's place fails at once.
  int fd = OpenFd(path, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOFOLLOW);
  // O_NOFOLLOW fails with ELOOP when the last part of the path is a link. The link itself is then
  // removed and a new file made in its place, so the file it pointed to keeps its content.
  if (fd < 0 && errno == ELOOP) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::unlink(path.c_str()) == 0)
      fd = OpenFd(path, O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_NOFOLLOW);
    else errno = ELOOP;
  }
  if (fd < 0) return -1;
  const int fl = ::fcntl(fd, F_GETFL);
  if (fl != -1) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return fd;
}

// An existing file is emptied as soon as this opens it; SaveTextAtomic keeps the old content until
// the new is complete.
int WriteFile(const std::string& path) {
  IgnoreFileSizeSignal();
  int fd = OpenScratchFd(path);
  if (fd < 0) {
    ReportFileProblem(path, std::string("cannot be written: ") + std::strerror(errno));
    return 0;
  }
  auto s = std::make_unique<Stream>();
  s->fd = fd;
  s->writing = true;
  int h = Store(std::move(s));
  if (h == 0) ::close(fd);
  return h;
}

// Returns the text up to the next line feed without any carriage returns: "ab\rc\r\n" gives "abc".
// Characters past maxLine are consumed but dropped. A last line without a line feed is returned as
// it is, and "" may be an empty line or the end, so loops ask Eof.
std::string ReadLine(int stream) {
  Stream* s = Find(stream);
  if (!s || s->writing) return "";
  std::string line;
  while (true) {
    size_t lf = s->buffer.find('\n', s->readPos);
    size_t end = lf == std::string::npos ? s->buffer.size() : lf;
    // the stretches between carriage returns, up to the line cap
    for (size_t i = s->readPos; i < end && line.size() < s->maxLine;) {
      const char* from = s->buffer.data() + i;
      const void* cr = std::memchr(from, '\r', end - i);
      const size_t stop = cr ? static_cast<size_t>(static_cast<const char*>(cr) - s->buffer.data()) : end;
      line.append(from, std::min(stop - i, s->maxLine - line.size()));
      i = stop + 1;
    }
    if (lf != std::string::npos) {
      s->readPos = lf + 1;
      return line;
    }
    // Everything buffered has been copied to line, so Fill may discard it before reading on.
    s->readPos = s->buffer.size();
    if (!Fill(*s)) return line;
  }
}

// True means the text was accepted, not that it is on disk: output waits until 64 KiB have
// gathered, and a later failure shows in FlushStream or CloseFile.
bool WriteLine(int stream, const std::string& text) {
  Stream* s = Find(stream);
  if (!s || !s->writing || s->failed) return false;
  s->buffer += text;
  s->buffer += "\r\n";
  if (s->buffer.size() >= kWriteChunk) return Flush(*s);
  return true;
}

bool FlushStream(int stream) {
  Stream* s = Find(stream);
  if (!s || !s->writing || s->failed) return false;
  return Flush(*s);
}

// May read ahead to find out. An unknown handle counts as ended, so a read loop on a failed open
// stops at once.
bool Eof(int stream) {
  Stream* s = Find(stream);
  if (!s) return true;
  if (s->writing) return false;
  if (s->readPos < s->buffer.size()) return false;
  return !Fill(*s);
}

bool CloseFile(int stream) {
  Stream* s = Find(stream);
  if (!s) return false;
  bool ok = true;
  if (s->writing) {
    ok = Flush(*s);
    // EINVAL means the descriptor is of a kind that cannot be synced, which is no write failure.
    if (::fsync(s->fd) != 0 && errno != EINVAL) ok = false;
  } else {
    ok = !s->failed;
  }
  if (::close(s->fd) != 0 && s->writing) ok = false;
  // Frees the place in the table; from here Store may hand out the same number again.
  files.streams[static_cast<size_t>(stream) - 1].reset();
  return ok;
}

void CloseAllStreams() {
  for (size_t i = 0; i < files.streams.size(); ++i)
    if (files.streams[i]) CloseFile(static_cast<int>(i) + 1);
  files.streams.clear();
}

// Passes the lines to fn one at a time, so when the result is TooBig, LineTooLong or Unreadable,
// fn may already have received the earlier ones; the caller must be ready to discard them. An
// empty file yields one empty line.
LinesRead ReadLines(const std::string& path, long long maxBytes, size_t maxLine,
                    const std::function<void(std::string&)>& fn) {
  // A broken link has no file type but does exist, so it counts as unreadable, not missing.
  if (FileType(path) == FILETYPE_NONE) return IsLink(path) ? LinesRead::Unreadable : LinesRead::Missing;
  // One byte and one character past the caps tell a file that fits from one that does not.
  const long long allowed = maxBytes < 0 ? 1 : maxBytes + 1;
  const int h = ReadFile(path, allowed, maxLine + 1);
  if (!h) return LinesRead::Unreadable;
  Stream& s = *Find(h);
  struct stat st {};
  if (::fstat(s.fd, &st) == 0 && st.st_size > maxBytes) {  // nothing of it is read
    CloseFile(h);
    return LinesRead::TooBig;
  }
  LinesRead result = LinesRead::Read;
  do {
    std::string line = ReadLine(h);
    // Catches a file that grew after the size check. With maxBytes 100, 101 bytes are allowed, and
    // once the 101st is read 101 - 0 exceeds 100.
    if (allowed - s.readLeft > maxBytes) {
      result = LinesRead::TooBig;
      break;
    }
    if (line.size() > maxLine) {
      result = LinesRead::LineTooLong;
      break;
    }
    fn(line);
  } while (!Eof(h));
  if (result == LinesRead::Read && allowed - s.readLeft > maxBytes) result = LinesRead::TooBig;
  if (!CloseFile(h) && result == LinesRead::Read) result = LinesRead::Unreadable;
  return result;
}

bool IsLink(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Device and inode change when another file takes the name, size and times when this one is
// written in place. Comparing two results thus detects both; "" means there is no file.
std::string FileIdentity(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return "";
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" +
         std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + ":" +
         std::to_string(st.st_ctim.tv_sec) + "." + std::to_string(st.st_ctim.tv_nsec);
}

std::string LinkTarget(const std::string& path) {
  std::string p = path;
  // The limit ends a circle of links, in which case the path reached by then is returned.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (p.empty() || ::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    // The spare 256 characters cover links whose size is reported as 0 or that grew since lstat.
    std::string to(static_cast<size_t>(st.st_size > 0 ? st.st_size : 0) + 256, '\0');
    ssize_t n = ::readlink(p.c_str(), to.data(), to.size());
    if (n <= 0) return p;
    to.resize(static_cast<size_t>(n));
    // A relative target counts from the link's own folder: "cfg/a" pointing to "b" becomes
    // "cfg/b".
    if (to[0] != '/') {
      const std::string dir = FolderOf(p);
      to = (p.find('/') == std::string::npos ? std::string() : dir + "/") + to;
    }
    p = to;
  }
  return p;
}

// Locks the folder because SaveTextAtomic puts a new file under the name, which a lock on the old
// file would not cover. The lock is advisory: it holds back those who also call flock, including a
// second call in this process.
int LockFolder(const std::string& path, int timeoutMs) {
  int fd = OpenFd(FolderOf(LinkTarget(path)), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return 0;
  for (int waited = 0;; waited += 10) {
    // The result is the descriptor plus one, which keeps 0 free for failure; UnlockFolder takes
    // the one off again.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd + 1;
    // Tries come 10 ms apart: a timeout of 25 gives four, at 0, 10, 20 and 30, and a timeout of 0
    // gives one.
    if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= timeoutMs) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::close(fd);
  return 0;
}

void UnlockFolder(int lock) {
  if (lock > 0) ::close(lock - 1);  // closing drops the lock
}

void ReportFileProblem(const std::string& path, const std::string& problem) {
  std::string where = path;
  // Made absolute so that the same relative name in two folders counts as two files; a different
  // problem with the same file is printed too.
  if (where.empty() || where[0] != '/') where = CurrentDir() + "/" + where;
  if (!files.reported.insert(where + "\n" + problem).second) return;
  std::fprintf(stderr, "%s: %s: %s\n", program_invocation_short_name, where.c_str(), problem.c_str());
  std::fflush(stderr);
}

void ReportUnloadable(const std::string& path, const std::string& kind) {
  ReportFileProblem(path, FileType(path) == FILETYPE_NONE ? "missing" : "cannot be read as " + kind);
}

// On failure out is left empty. An empty file is a success, and so is one of exactly maxBytes; the
// one byte more that is allowed shows a larger file.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out, long long maxBytes) {
  out.clear();
  const int h = ReadFile(path, maxBytes + 1);
  if (!h) return false;
  Stream& s = *Find(h);
  // Nothing is consumed between the calls, so readPos stays 0 and the buffer gathers the whole
  // file.
  while (Fill(s)) {
  }
  bool ok = !s.failed && static_cast<long long>(s.buffer.size()) <= maxBytes;
  if (ok) out.assign(s.buffer.begin(), s.buffer.end());
  CloseFile(h);
  if (!ok) out.clear();
  return ok;
}

namespace {

// A temporary beside path under a fresh name, made by this call alone
// (O_EXCL: an existing file or link of that name is never opened).
int CreateTemporary(const std::string& path, std::string& tmp) {
  static std::uint64_t seq = static_cast<std::uint64_t>(::getpid()) << 32 ^
                             static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  for (int attempt = 0; attempt < 100; ++attempt) {
    seq = seq * 6364136223846793005ULL + 1442695040888963407ULL;
    char suffix[16];
    // The shift leaves the top 24 bits, which fit six hex digits; the low bits of such a generator
    // repeat after short cycles.
    std::snprintf(suffix, sizeof suffix, ".%06x.tmp", static_cast<unsigned>(seq >> 40));
    tmp = path + suffix;
    const int fd = OpenFd(tmp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
    // Another name helps only against EEXIST; other errors, such as a missing folder, return at
    // once with errno set.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

// Ends each line as WriteLine does; an empty list saves an empty file.
bool SaveLinesAtomic(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) {
    text += l;
    text += "\r\n";
  }
  return SaveTextAtomic(path, text);
}

// Writes a temporary in the same folder, syncs it and renames it over path, so a reader finds
// either the old text or the new, not a part. The steps must keep this order: renamed before the
// sync, a crash could leave the name on unfinished content.
bool SaveTextAtomic(const std::string& path, const std::string& text) {
  IgnoreFileSizeSignal();
  if (path.empty()) return false;
  struct stat old {};
  // lstat looks at the link itself; the rename would put a plain file in the link's place.
  const bool exists = ::lstat(path.c_str(), &old) == 0;
  if (exists && S_ISLNK(old.st_mode)) {
    ReportFileProblem(path, "a symbolic link, left as it is");
    return false;
  }
  if (exists && !S_ISREG(old.st_mode)) {
    ReportFileProblem(path, "not a regular file, left as it is");
    return false;
  }
  // Rename asks for write permission on the folder, not the file, so without this test a read-only
  // file would be replaced.
  if (exists && ReadOnly(path, old)) {
    ReportFileProblem(path, "read-only, left as it is");
    return false;
  }
  std::string tmp;
  const int fd = CreateTemporary(path, tmp);
  if (fd < 0) {
    ReportFileProblem(path, std::string("cannot be saved: ") + std::strerror(errno));
    return false;
  }
  bool ok = WriteAll(fd, text.data(), text.size());
  // Each step stores errno at once, since the close and unlink that follow may change it before
  // the message is made.
  int err = ok ? 0 : errno;
  if (ok && exists) ::fchmod(fd, old.st_mode & 07777);  // the player's permissions stay
  if (ok && ::fsync(fd) != 0 && errno != EINVAL) ok = false, err = errno;
  if (::close(fd) != 0 && ok) ok = false, err = errno;
  if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false, err = errno;
  if (!ok) {
    ::unlink(tmp.c_str());  // ours: made by this call
    ReportFileProblem(path, std::string("not saved, old file kept: ") + std::strerror(err));
    return false;
  }
  // The result is not used: the new file is already in place.
  SyncFolderOf(path);
  return true;
}
