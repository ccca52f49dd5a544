// Files and folders on the real file system. Streams are small int handles
// into a table; writes are buffered and any failure is remembered until close.
#include "platform/files.h"

#include "streams.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace {

struct Stream {
  int fd = -1;
  bool writing = false;
  bool failed = false;   // a write or read error happened
  std::string buffer;    // pending output, or read-ahead input
  size_t readPos = 0;
  bool atEnd = false;    // the descriptor has no more input
};

struct FileTable {
  std::vector<std::unique_ptr<Stream>> streams;  // handle = index + 1
} files;

constexpr size_t kWriteChunk = 64 * 1024;
constexpr size_t kReadChunk = 16 * 1024;

Stream* Find(int handle) {
  if (handle < 1 || static_cast<size_t>(handle) > files.streams.size()) return nullptr;
  return files.streams[static_cast<size_t>(handle) - 1].get();
}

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
    if (!WriteAll(s.fd, s.buffer.data(), s.buffer.size())) s.failed = true;
    s.buffer.clear();
  }
  return !s.failed;
}

// Refills the read-ahead; false when nothing more can be read.
bool Fill(Stream& s) {
  if (s.atEnd) return false;
  if (s.readPos > 0) {
    s.buffer.erase(0, s.readPos);
    s.readPos = 0;
  }
  char chunk[kReadChunk];
  while (true) {
    ssize_t n = ::read(s.fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) s.failed = true;
      s.atEnd = true;
      return false;
    }
    s.buffer.append(chunk, static_cast<size_t>(n));
    return true;
  }
}

int OpenFd(const std::string& path, int flags) {
  if (path.empty()) return -1;
  int fd;
  do fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  while (fd < 0 && errno == EINTR);
  return fd;
}

bool SyncFolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  int fd = OpenFd(dir, O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  ::fsync(fd);
  ::close(fd);
  return true;
}

}  // namespace

int FileType(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return FILETYPE_NONE;
  return S_ISDIR(st.st_mode) ? FILETYPE_DIR : FILETYPE_FILE;
}

std::string CurrentDir() {
  std::string buf(4096, '\0');
  while (::getcwd(buf.data(), buf.size()) == nullptr) {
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
  return errno == EEXIST && FileType(path) == FILETYPE_DIR;
}

bool DeleteFile(const std::string& path) {
  if (FileType(path) != FILETYPE_FILE) return false;
  return ::unlink(path.c_str()) == 0;
}

bool RenameFile(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return false;
  return std::rename(from.c_str(), to.c_str()) == 0;
}

int ReadFile(const std::string& path) {
  int fd = OpenFd(path, O_RDONLY);
  if (fd < 0) return 0;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return 0;
  }
  auto s = std::make_unique<Stream>();
  s->fd = fd;
  int h = Store(std::move(s));
  if (h == 0) ::close(fd);
  return h;
}

int WriteFile(const std::string& path) {
  int fd = OpenFd(path, O_WRONLY | O_CREAT | O_TRUNC);
  if (fd < 0) return 0;
  auto s = std::make_unique<Stream>();
  s->fd = fd;
  s->writing = true;
  int h = Store(std::move(s));
  if (h == 0) ::close(fd);
  return h;
}

std::string ReadLine(int stream) {
  Stream* s = Find(stream);
  if (!s || s->writing) return "";
  std::string line;
  while (true) {
    size_t lf = s->buffer.find('\n', s->readPos);
    size_t end = lf == std::string::npos ? s->buffer.size() : lf;
    for (size_t i = s->readPos; i < end; ++i)
      if (s->buffer[i] != '\r') line += s->buffer[i];
    if (lf != std::string::npos) {
      s->readPos = lf + 1;
      return line;
    }
    s->readPos = s->buffer.size();
    if (!Fill(*s)) return line;
  }
}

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
    if (::fsync(s->fd) != 0 && errno != EINVAL) ok = false;
  } else {
    ok = !s->failed;
  }
  if (::close(s->fd) != 0 && s->writing) ok = false;
  files.streams[static_cast<size_t>(stream) - 1].reset();
  return ok;
}

void CloseAllStreams() {
  for (size_t i = 0; i < files.streams.size(); ++i)
    if (files.streams[i]) CloseFile(static_cast<int>(i) + 1);
  files.streams.clear();
}

bool SaveLinesAtomic(const std::string& path, const std::vector<std::string>& lines) {
  if (path.empty() || FileType(path) == FILETYPE_DIR) return false;
  const std::string tmp = path + ".tmp";
  if (FileType(tmp) == FILETYPE_DIR) return false;  // never remove someone's folder
  int fd = OpenFd(tmp, O_WRONLY | O_CREAT | O_TRUNC);
  if (fd < 0) return false;
  std::string data;
  for (const auto& l : lines) {
    data += l;
    data += "\r\n";
  }
  bool ok = WriteAll(fd, data.data(), data.size());
  if (ok && ::fsync(fd) != 0 && errno != EINVAL) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  SyncFolderOf(path);
  return true;
}
