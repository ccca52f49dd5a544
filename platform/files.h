// Files and folders. Paths are relative to the current folder unless absolute.
#pragma once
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
int ReadFile(const std::string& path);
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

// Writes lines (CR LF) to a temporary file in the same folder, syncs it and
// renames it over path; on any failure the old file stays whole.
bool SaveLinesAtomic(const std::string& path, const std::vector<std::string>& lines);
