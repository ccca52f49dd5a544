// The record type and the score file "scores.dat": two lines per record,
// the record line (Score|Name|Badges|Timestamp|Level|GameMode|GameFlags|Quit)
// and the best line (Best[1]|...|Best[30]).
#include <charconv>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "framework/progress.h"
#include "framework/settings.h"
#include "platform/files.h"
#include "platform/text.h"
#include "records/records.h"

RecordsState recordsState;

namespace {

const char* const kScoreFile = "scores.dat";
// Cap of the file and of each of its lines (a record line is as long as its
// name makes it): far beyond any history the game makes (it keeps at most 75
// records of each filter it shows), room for about 2.8 million records of
// about 96 bytes brought in from elsewhere.
constexpr long long kScoreCap = 256LL << 20;
const char* const kScoreCapText = "256 MiB";
const char* const kNotSaved = "; it is left as it is and this run's records are not saved";

bool Blank(char c) { return static_cast<unsigned char>(c) <= 32; }

// Fields of a line split at every "|"; the line is trimmed first. The views
// point into line.
void SplitFields(const std::string& line, std::vector<std::string_view>& out) {
  out.clear();
  size_t from = 0, to = line.size();
  while (from < to && Blank(line[from])) ++from;
  while (to > from && Blank(line[to - 1])) --to;
  const std::string_view t(line.data() + from, to - from);
  size_t start = 0;
  for (;;) {
    const size_t bar = t.find('|', start);
    if (bar == std::string_view::npos) {
      out.push_back(t.substr(start));
      return;
    }
    out.push_back(t.substr(start, bar - start));
    start = bar + 1;
  }
}

std::string_view Field(const std::vector<std::string_view>& f, size_t k) {
  return k >= 1 && k <= f.size() ? f[k - 1] : std::string_view();
}

std::int64_t Long(std::string_view s) { return ToLong(std::string(s)); }

// A 32-bit field: out-of-range numbers are held at the nearest limit
// rather than wrapped, and the sign is dropped.
int AbsInt(std::string_view s) {
  std::int64_t v = Long(s);
  if (v < 0) v = v == INT64_MIN ? INT64_MAX : -v;
  return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

bool PlainNumber(std::string_view s) {
  size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
  if (i >= s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

void AppendNumber(std::string& out, std::int64_t v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// The name as the file can hold it: "|" would split the record, a line break
// the line, and other control codes are no part of a name.
void AppendFileName(std::string& out, const std::string& name) {
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    out += c == '|' ? '/' : (u < 32 || u == 127) ? ' ' : c;
  }
}

// The two file lines of a record, without their line ends.
void AppendRecordLine(std::string& out, const Scores& s) {
  AppendNumber(out, s.Score);
  out += '|';
  AppendFileName(out, s.Name);
  for (std::int64_t v : {std::int64_t{s.Badges}, s.Timestamp, std::int64_t{s.Level}, std::int64_t{s.GameMode},
                         std::int64_t{s.GameFlags}, std::int64_t{s.Quit}}) {
    out += '|';
    AppendNumber(out, v);
  }
}

void AppendBestLine(std::string& out, const Scores& s) {
  for (int k = 1; k <= 30; ++k) {
    if (k > 1) out += '|';
    AppendNumber(out, s.Best[k]);
  }
}

// Records from the file's lines, fed one at a time in file order. A record
// line takes the next line as its best line, unless that one is a record line
// itself (a best line went missing); a best line standing alone is no record.
class ScoreParser {
 public:
  void Line(const std::string& line) {
    SplitFields(line, f_);
    const bool bar = f_.size() > 1;
    bool numbers = true;
    for (std::string_view x : f_)
      if (!(numbers = PlainNumber(x))) break;
    // what a score file holds: blank lines, and lines that begin with a number
    scoreFile_ = scoreFile_ && (f_[0].empty() ? !bar : PlainNumber(f_[0]));
    if (pending_) {
      // a record line written by SaveScores has eight fields and a name among them
      const bool recordLine = bar && f_.size() == 8 && !numbers;
      if (!recordLine) {
        for (size_t k = 1; k <= 30; ++k) pending_->Best[k] = AbsInt(Field(f_, k));
        out_.push_back(std::move(pending_));
        return;
      }
      out_.push_back(std::move(pending_));
    }
    if (!bar || (f_.size() > 8 && numbers)) return;
    auto High = std::make_shared<Scores>();
    High->Score = Long(Field(f_, 1));
    High->Name = Trim(std::string(Field(f_, 2)));
    High->Badges = AbsInt(Field(f_, 3));
    High->Timestamp = Long(Field(f_, 4));
    High->Level = AbsInt(Field(f_, 5));
    High->GameMode = AbsInt(Field(f_, 6));
    High->GameFlags = AbsInt(Field(f_, 7));
    High->Quit = AbsInt(Field(f_, 8));
    pending_ = std::move(High);
  }
  std::vector<std::shared_ptr<Scores>> Finish() {
    if (pending_) out_.push_back(std::move(pending_));
    return std::move(out_);
  }
  // Every line so far is one a score file holds.
  bool ScoreFile() const { return scoreFile_; }

 private:
  std::vector<std::string_view> f_;
  std::shared_ptr<Scores> pending_;
  std::vector<std::shared_ptr<Scores>> out_;
  bool scoreFile_ = true;
};

std::string RecordKey(const Scores& s) {
  std::string key;
  AppendRecordLine(key, s);
  key += '\n';
  AppendBestLine(key, s);
  return key;
}

// The key a record has once written and read back. Most records come back
// as they were; the others (names with blanks at their ends, negative small
// fields) are read back to see.
std::string FileKey(const Scores& s) {
  bool same = s.Badges >= 0 && s.Level >= 0 && s.GameMode >= 0 && s.GameFlags >= 0 && s.Quit >= 0;
  for (int k = 1; k <= 30 && same; ++k) same = s.Best[k] >= 0;
  std::string name;
  AppendFileName(name, s.Name);
  same = same && (name.empty() || (!Blank(name.front()) && !Blank(name.back())));
  if (same) return RecordKey(s);
  std::string record, best;
  AppendRecordLine(record, s);
  AppendBestLine(best, s);
  ScoreParser p;
  p.Line(record);
  p.Line(best);
  return RecordKey(*p.Finish().front());
}

enum class FileRead { Missing, Read, Kept };

// Reads the file into records. Kept, named once on standard error, when the
// file is to be left as it is: it cannot be read, it does not fit its caps
// (the records before a line that does not fit are given), or it is a link
// to something that is no score file. identity is the file's as it was before the read.
FileRead ReadScoreFile(std::vector<std::shared_ptr<Scores>>& records, std::string& identity) {
  records.clear();
  identity = FileIdentity(kScoreFile);
  const bool link = IsLink(kScoreFile);
  ScoreParser parser;
  const LinesRead r = ReadLines(kScoreFile, kScoreCap, static_cast<size_t>(kScoreCap),
                                [&parser](std::string& line) { parser.Line(line); });
  records = parser.Finish();
  switch (r) {
    case LinesRead::Missing: return FileRead::Missing;
    case LinesRead::Unreadable:
      records.clear();
      ReportFileProblem(kScoreFile,
                        std::string(link ? "a link that leads to no readable file" : "could not be read") + kNotSaved);
      return FileRead::Kept;
    case LinesRead::TooBig:
      ReportFileProblem(kScoreFile, std::string("larger than its cap of ") + kScoreCapText + kNotSaved);
      return FileRead::Kept;
    case LinesRead::LineTooLong:
      ReportFileProblem(kScoreFile, std::string("holds a line longer than its cap of ") + kScoreCapText + kNotSaved);
      return FileRead::Kept;
    case LinesRead::Read: break;
  }
  if (link && !parser.ScoreFile()) {
    records.clear();
    ReportFileProblem(kScoreFile,
                      "a link to a file that is no score file; both are left as they are and this "
                      "run's records are not saved");
    return FileRead::Kept;
  }
  return FileRead::Read;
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
  std::string identity;
  const FileRead r = ReadScoreFile(read, identity);
  // Kept: what could be read is shown, but nothing of it is saved.
  if (r == FileRead::Missing || (r == FileRead::Kept && read.empty())) return 0;
  std::unordered_set<const Scores*> loaded;
  for (const auto& s : recordsState.fromFile) loaded.insert(s.get());
  std::vector<std::shared_ptr<Scores>> kept;
  for (const auto& s : Highscores.ToVector())
    if (s && !loaded.count(s.get())) kept.push_back(s);

  Highscores.Clear();
  for (const auto& s : read) Highscores.AddLast(s);
  for (const auto& s : kept) Highscores.AddLast(s);
  // One stable sort gives the order of sorting after every line, in one pass.
  SortList(Highscores, true);
  if (!read.empty()) MyName = read.front()->Name;
  recordsState.fromFile = std::move(read);
  recordsState.fileIdentity = r == FileRead::Read ? identity : "";
  return 0;
}

int SaveScores() {
  // The file lives in the game folder; when that cannot be made current, a
  // relative write would land somewhere else.
  if (!GameDir.empty() && !ChangeDir(GameDir)) return 0;
  const int lock = LockFolder(kScoreFile);
  // Under the folder lock, a file this copy did not last read or write is
  // read again: records another copy of the game saved since join the list,
  // and those this copy removed stay removed.
  const std::string now = FileIdentity(kScoreFile);
  if (now.empty() || now != recordsState.fileIdentity) {
    std::vector<std::shared_ptr<Scores>> onDisk;
    std::string identity;
    if (ReadScoreFile(onDisk, identity) == FileRead::Kept) {
      UnlockFolder(lock);
      return 0;
    }
    std::unordered_multiset<std::string> known;
    known.reserve(recordsState.fromFile.size());
    for (const auto& s : recordsState.fromFile) known.insert(FileKey(*s));
    for (const auto& r : onDisk) {
      auto it = known.find(RecordKey(*r));
      if (it != known.end()) {
        known.erase(it);
        continue;
      }
      Highscores.AddLast(r);
      recordsState.fromFile.push_back(r);
    }
  }

  SortList(Highscores, true);
  std::string text;
  std::vector<std::shared_ptr<Scores>> written;
  written.reserve(static_cast<size_t>(Highscores.Count()));
  Highscores.Each([&](const std::shared_ptr<Scores>& s) {
    if (!s) return;
    AppendRecordLine(text, *s);
    text += "\r\n";
    AppendBestLine(text, *s);
    text += "\r\n";
    written.push_back(s);
  });
  // A file past the cap would be refused by the next read.
  if (static_cast<long long>(text.size()) > kScoreCap) {
    ReportFileProblem(kScoreFile, std::string("would be larger than its cap of ") + kScoreCapText +
                                      "; the old file is kept and this run's records are not saved");
    UnlockFolder(lock);
    return 0;
  }
  // A link that got here leads to a score file: its target is saved.
  const std::string target = IsLink(kScoreFile) ? LinkTarget(kScoreFile) : kScoreFile;
  if (SaveTextAtomic(target, text)) {
    recordsState.fromFile = std::move(written);
    recordsState.fileIdentity = FileIdentity(target);
  }
  UnlockFolder(lock);
  return 0;
}

void ResetRecords() { recordsState = {}; }
