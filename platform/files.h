// Files and folders. Paths are relative to the current folder unless absolute.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum { FILETYPE_NONE = 0, FILETYPE_FILE = 1, FILETYPE_DIR = 2 };
int FileType(const std::string& path);
std::string CurrentDir();             // absolute, no trailing '/'
bool ChangeDir(const std::string& path);
bool CreateDir(const std::string& path);
bool DeleteFile(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);

// Streams are int handles; 0 = could not open.
// Opens regular files only (never blocks on a pipe or device). At most
// maxBytes are read; a line longer than maxLine is cut there and the rest of
// it skipped.
constexpr long long kReadCap = 256LL << 20;
constexpr size_t kLineCap = 1 << 20;
int ReadFile(const std::string& path, long long maxBytes = kReadCap, size_t maxLine = kLineCap);
int WriteFile(const std::string& path);  // creates or truncates
// Bytes up to a line feed; carriage returns dropped.
std::string ReadLine(int stream);
// The text, then CR LF. False on a write error.
bool WriteLine(int stream, const std::string& text);
bool Eof(int stream);
// Hands buffered output to the system (no sync). False on a write error.
bool FlushStream(int stream);
// Flushes, syncs and closes. False when anything written was lost.
bool CloseFile(int stream);

// Writes lines (CR LF) to a temporary file beside the file that path names
// (a symbolic link is followed to its target), syncs it and renames it over
// that file; on any failure the temporary is removed and the old file stays
// whole. A read-only file, or one that is not a regular file, is left as it
// is. Failures are named on standard error.
bool SaveLinesAtomic(const std::string& path, const std::vector<std::string>& lines);

// The file a path names once symbolic links are followed (the path itself
// when it is no link); the target need not exist.
std::string LinkTarget(const std::string& path);

// An exclusive lock on the folder that holds path (links followed), shared
// with other programs that lock the same folder. Waits up to timeoutMs;
// 0 when no lock could be had.
int LockFolder(const std::string& path, int timeoutMs = 5000);
void UnlockFolder(int lock);

// The whole of a regular file of at most maxBytes (never blocks on a pipe
// or device); false otherwise.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out, long long maxBytes);

// One line on standard error naming the file and what is wrong with it,
// written once per file and problem in a run.
void ReportFileProblem(const std::string& path, const std::string& problem);
// The same for an asset that did not load: missing, or not a readable kind.
void ReportUnloadable(const std::string& path, const std::string& kind);
