// Files and folders. Paths are relative to the current folder unless absolute.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum { FILETYPE_NONE = 0, FILETYPE_FILE = 1, FILETYPE_DIR = 2 };
int FileType(const std::string& path);
std::string CurrentDir();  // absolute, no trailing '/'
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
// Creates or truncates, never through a symbolic link: a link in its place
// is removed and a new file made there. For the program's own scratch files.
int WriteFile(const std::string& path);
// Bytes up to a line feed; carriage returns dropped.
std::string ReadLine(int stream);
// The text, then CR LF. False on a write error.
bool WriteLine(int stream, const std::string& text);
bool Eof(int stream);
// Hands buffered output to the system (no sync). False on a write error.
bool FlushStream(int stream);
// Flushes, syncs and closes. False when anything written was lost.
bool CloseFile(int stream);

// How a read of a whole text file within its caps went.
enum class LinesRead { Read, Missing, Unreadable, TooBig, LineTooLong };
// Hands each line of a regular file to fn, as ReadLine gives them (an empty
// file gives one empty line; fn may take the text). A file longer than
// maxBytes is not read at all; a line longer than maxLine (or a file that
// grows past maxBytes) ends the read: the line that breaks the cap and those
// after it never reach fn.
LinesRead ReadLines(const std::string& path, long long maxBytes, size_t maxLine,
                    const std::function<void(std::string&)>& fn);

// Writes lines (CR LF) to a temporary file beside path, created under a name
// of its own that no file had, syncs it and renames it over path; on any
// failure the temporary is removed and the old file stays whole. path must
// be a regular file or missing: a symbolic link, a read-only file or anything
// else is left as it is. No other file is removed or replaced. Failures are
// named on standard error.
bool SaveLinesAtomic(const std::string& path, const std::vector<std::string>& lines);
// The same for text already in lines, each ended by CR LF.
bool SaveTextAtomic(const std::string& path, const std::string& text);

// True when path itself is a symbolic link, leading anywhere or nowhere.
bool IsLink(const std::string& path);
// The file a path names once symbolic links are followed (the path itself
// when it is no link); the target need not exist.
std::string LinkTarget(const std::string& path);
// Identity of the file that path leads to (device, inode, size, times of
// change); any save or edit gives another. "" when there is no such file.
std::string FileIdentity(const std::string& path);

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
