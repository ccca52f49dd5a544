// The record type and the score file "scores.dat": two lines per record,
// the record line (Score|Name|Badges|Timestamp|Level|GameMode|GameFlags|Quit)
// and the best line (Best[1]|...|Best[30]).
#include <climits>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "framework/tables.h"
#include "platform/files.h"
#include "platform/text.h"
#include "records/records.h"

List<Scores> Highscores;
RecordsState recordsState;

namespace {

const char* const kScoreFile = "scores.dat";
// Far beyond any file the game writes (100,000 records take about 15 MB).
constexpr long long kScoreReadCap = 64LL << 20;
constexpr size_t kScoreLineCap = 64 * 1024;

// Fields of a line split at every "|"; the line is trimmed first.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  std::string t = Trim(line);
  size_t start = 0;
  for (;;) {
    size_t bar = t.find('|', start);
    if (bar == std::string::npos) {
      out.push_back(t.substr(start));
      return out;
    }
    out.push_back(t.substr(start, bar - start));
    start = bar + 1;
  }
}

const std::string& Field(const std::vector<std::string>& f, size_t k) {
  static const std::string none;
  return k >= 1 && k <= f.size() ? f[k - 1] : none;
}

// A 32-bit field: out-of-range numbers are held at the nearest limit
// rather than wrapped, and the sign is dropped.
int AbsInt(const std::string& s) {
  std::int64_t v = ToLong(s);
  if (v < 0) v = v == INT64_MIN ? INT64_MAX : -v;
  return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

bool PlainNumber(const std::string& s) {
  size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
  if (i >= s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

bool HasBar(const std::string& line) { return line.find('|') != std::string::npos; }

// A record line written by SaveScores has eight fields and a name among them;
// a best line has only numbers. When a best line went missing, the next
// record line must not be eaten as best values.
bool LooksLikeRecordLine(const std::string& line) {
  if (!HasBar(line)) return false;
  std::vector<std::string> f = Fields(line);
  if (f.size() != 8) return false;
  for (const std::string& x : f)
    if (!PlainNumber(x)) return true;
  return false;
}

// A best line standing alone (its record line lost) is no record.
bool StrayBestLine(const std::string& line) {
  std::vector<std::string> f = Fields(line);
  if (f.size() <= 8) return false;
  for (const std::string& x : f)
    if (!PlainNumber(x)) return false;
  return true;
}

// The name as the file can hold it: "|" would split the record, a line break
// the line, and other control codes are no part of a name.
std::string FileName(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '|') c = '/';
    else if (u < 32 || u == 127) c = ' ';
  }
  return out;
}


// The two file lines of a record.
std::string ScoreRecordLine(const Scores& s) {
  return std::to_string(s.Score) + "|" + FileName(s.Name) + "|" + std::to_string(s.Badges) + "|" +
         std::to_string(s.Timestamp) + "|" + std::to_string(s.Level) + "|" + std::to_string(s.GameMode) +
         "|" + std::to_string(s.GameFlags) + "|" + std::to_string(s.Quit);
}

std::string ScoreBestLine(const Scores& s) {
  std::string out;
  for (int k = 1; k <= 30; ++k) {
    if (k > 1) out += "|";
    out += std::to_string(s.Best[k]);
  }
  return out;
}

// New records from the file's lines, in file order.
std::vector<std::shared_ptr<Scores>> ParseScoreLines(const std::vector<std::string>& lines) {
  std::vector<std::shared_ptr<Scores>> out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!HasBar(lines[i]) || StrayBestLine(lines[i])) continue;
    std::vector<std::string> f = Fields(lines[i]);
    auto High = std::make_shared<Scores>();
    High->Score = ToLong(Field(f, 1));
    High->Name = Trim(Field(f, 2));
    High->Badges = AbsInt(Field(f, 3));
    High->Timestamp = ToLong(Field(f, 4));
    High->Level = AbsInt(Field(f, 5));
    High->GameMode = AbsInt(Field(f, 6));
    High->GameFlags = AbsInt(Field(f, 7));
    High->Quit = AbsInt(Field(f, 8));
    if (i + 1 < lines.size() && !LooksLikeRecordLine(lines[i + 1])) {
      std::vector<std::string> b = Fields(lines[++i]);
      for (size_t k = 1; k <= 30; ++k) High->Best[k] = AbsInt(Field(b, k));
    }
    out.push_back(High);
  }
  return out;
}

std::string RecordKey(const Scores& s) { return ScoreRecordLine(s) + "\n" + ScoreBestLine(s); }

std::multiset<std::string> Keys(const std::vector<std::shared_ptr<Scores>>& records) {
  std::multiset<std::string> keys;
  for (const auto& r : records) keys.insert(RecordKey(*r));
  return keys;
}

enum class FileRead { Missing, Read, Unreadable };

FileRead ReadScoreFile(std::vector<std::shared_ptr<Scores>>& records) {
  records.clear();
  if (FileType(kScoreFile) == FILETYPE_NONE) return FileRead::Missing;
  const int in = ReadFile(kScoreFile, kScoreReadCap, kScoreLineCap);
  if (!in) return FileRead::Unreadable;
  std::vector<std::string> lines;
  do {
    lines.push_back(ReadLine(in));
  } while (!Eof(in));
  if (!CloseFile(in)) return FileRead::Unreadable;
  records = ParseScoreLines(lines);
  return FileRead::Read;
}

void ReportUnread() {
  ReportFileProblem(kScoreFile, "could not be read; it is left as it is and this run's records are not saved");
}

}  // namespace

int Scores::Compare(const Object& other) const {
  const Scores* o = dynamic_cast<const Scores*>(&other);
  if (!o) return 1;
  if (o->Timestamp == Timestamp) return 0;
  // Cut to 32 bits, a gap of 68 years or a damaged stamp would flip the sign
  // and break the sort; the difference is held to the 32-bit range instead.
  if (o->Timestamp > Timestamp) {
    std::uint64_t d = static_cast<std::uint64_t>(o->Timestamp) - static_cast<std::uint64_t>(Timestamp);
    return d > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(d);
  }
  std::uint64_t d = static_cast<std::uint64_t>(Timestamp) - static_cast<std::uint64_t>(o->Timestamp);
  return d > static_cast<std::uint64_t>(INT_MAX) ? -INT_MAX : -static_cast<int>(d);
}

int LoadScores() {
  std::vector<std::shared_ptr<Scores>> read;
  switch (ReadScoreFile(read)) {
    case FileRead::Missing:
      return 0;
    case FileRead::Unreadable:
      ReportUnread();
      return 0;  // keep what we have rather than lose it
    case FileRead::Read:
      break;
  }
  std::unordered_set<const Scores*> loaded;
  for (const auto& w : recordsState.fromFile)
    if (auto s = w.lock()) loaded.insert(s.get());
  std::vector<std::shared_ptr<Scores>> kept;
  for (const auto& s : Highscores.ToVector())
    if (s && !loaded.count(s.get())) kept.push_back(s);

  Highscores.Clear();
  recordsState.fromFile.clear();
  for (const auto& s : read) {
    Highscores.AddLast(s);
    recordsState.fromFile.push_back(s);
  }
  for (const auto& s : kept) Highscores.AddLast(s);
  // One stable sort gives the order of sorting after every line, in one pass.
  SortList(Highscores, true);
  if (!read.empty()) MyName = read.front()->Name;
  recordsState.known = Keys(read);
  return 0;
}

int SaveScores() {
  // The file lives in the game folder; when that cannot be made current, a
  // relative write would land somewhere else.
  if (!GameDir.empty() && !ChangeDir(GameDir)) return 0;
  // Under the folder lock, the file is read again: records another copy of
  // the game saved since this one read it join the list before it is written.
  const int lock = LockFolder(kScoreFile);
  std::vector<std::shared_ptr<Scores>> onDisk;
  if (ReadScoreFile(onDisk) == FileRead::Unreadable) {
    UnlockFolder(lock);
    ReportUnread();
    return 0;
  }
  std::multiset<std::string> unmatched = recordsState.known;
  for (const auto& r : onDisk) {
    const std::string key = RecordKey(*r);
    auto it = unmatched.find(key);
    if (it != unmatched.end()) {
      unmatched.erase(it);
      continue;
    }
    Highscores.AddLast(r);
    recordsState.fromFile.push_back(r);
    recordsState.known.insert(key);
  }

  SortList(Highscores, true);
  std::vector<std::string> lines;
  std::vector<std::shared_ptr<Scores>> written;
  Highscores.Each([&](const std::shared_ptr<Scores>& s) {
    if (!s) return;
    lines.push_back(ScoreRecordLine(*s));
    lines.push_back(ScoreBestLine(*s));
    written.push_back(s);
  });
  if (SaveLinesAtomic(kScoreFile, lines)) {
    recordsState.fromFile.assign(written.begin(), written.end());
    recordsState.known = Keys(ParseScoreLines(lines));
  }
  UnlockFolder(lock);
  return 0;
}

void ResetRecords() {
  Highscores.Clear();
  recordsState = {};
}
