// The record type and the score file "scores.dat": two lines per record,
// the record line (Score|Name|Badges|Timestamp|Level|GameMode|GameFlags|Quit)
// and the best line (Best[1]|...|Best[30]).
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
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

std::string RecordKey(const Scores& s) { return ScoreRecordLine(s) + "\n" + ScoreBestLine(s); }

// The key a record written as these two lines has when the file is read back.
// Most records come back as they were written; the others (names with blanks
// at their ends, negative small fields) are read back to see.
std::string KeyAsRead(const Scores& s, const std::string& recordLine, const std::string& bestLine) {
  const std::string name = FileName(s.Name);
  bool same = (name.empty() || (!Blank(name.front()) && !Blank(name.back()))) && s.Badges >= 0 && s.Level >= 0 &&
              s.GameMode >= 0 && s.GameFlags >= 0 && s.Quit >= 0;
  for (int k = 1; k <= 30 && same; ++k) same = s.Best[k] >= 0;
  if (same) return recordLine + "\n" + bestLine;
  ScoreParser p;
  p.Line(recordLine);
  p.Line(bestLine);
  return RecordKey(*p.Finish().front());
}

std::unordered_multiset<std::string> Keys(const std::vector<std::shared_ptr<Scores>>& records) {
  std::unordered_multiset<std::string> keys;
  keys.reserve(records.size());
  for (const auto& r : records) keys.insert(RecordKey(*r));
  return keys;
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
    case LinesRead::Missing:
      return FileRead::Missing;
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
    case LinesRead::Read:
      break;
  }
  if (link && !parser.ScoreFile()) {
    records.clear();
    ReportFileProblem(kScoreFile, "a link to a file that is no score file; both are left as they are and this "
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
  recordsState.fileIdentity = r == FileRead::Read ? identity : "";
  return 0;
}

int SaveScores() {
  // The file lives in the game folder; when that cannot be made current, a
  // relative write would land somewhere else.
  if (!GameDir.empty() && !ChangeDir(GameDir)) return 0;
  const int lock = LockFolder(kScoreFile);
  // Under the folder lock, a file this copy did not last read or write is
  // read again: records another copy of the game saved since join the list.
  const std::string now = FileIdentity(kScoreFile);
  if (now.empty() || now != recordsState.fileIdentity) {
    std::vector<std::shared_ptr<Scores>> onDisk;
    std::string identity;
    if (ReadScoreFile(onDisk, identity) == FileRead::Kept) {
      UnlockFolder(lock);
      return 0;
    }
    std::unordered_multiset<std::string> unmatched = recordsState.known;
    for (const auto& r : onDisk) {
      std::string key = RecordKey(*r);
      auto it = unmatched.find(key);
      if (it != unmatched.end()) {
        unmatched.erase(it);
        continue;
      }
      Highscores.AddLast(r);
      recordsState.fromFile.push_back(r);
      recordsState.known.insert(std::move(key));
    }
  }

  SortList(Highscores, true);
  std::vector<std::string> lines;
  std::vector<std::shared_ptr<Scores>> written;
  long long bytes = 0;
  lines.reserve(2 * static_cast<size_t>(Highscores.Count()));
  written.reserve(static_cast<size_t>(Highscores.Count()));
  Highscores.Each([&](const std::shared_ptr<Scores>& s) {
    if (!s) return;
    lines.push_back(ScoreRecordLine(*s));
    lines.push_back(ScoreBestLine(*s));
    bytes += static_cast<long long>(lines[lines.size() - 2].size() + lines.back().size() + 4);
    written.push_back(s);
  });
  // A file past the cap would be refused by the next read.
  if (bytes > kScoreCap) {
    ReportFileProblem(kScoreFile, std::string("would be larger than its cap of ") + kScoreCapText +
                                      "; the old file is kept and this run's records are not saved");
    UnlockFolder(lock);
    return 0;
  }
  // A link that got here leads to a score file: its target is saved.
  const std::string target = IsLink(kScoreFile) ? LinkTarget(kScoreFile) : kScoreFile;
  if (SaveLinesAtomic(target, lines)) {
    recordsState.fromFile.assign(written.begin(), written.end());
    std::unordered_multiset<std::string> known;
    known.reserve(written.size());
    for (size_t i = 0; i < written.size(); ++i)
      known.insert(KeyAsRead(*written[i], lines[2 * i], lines[2 * i + 1]));
    recordsState.known = std::move(known);
    recordsState.fileIdentity = FileIdentity(target);
  }
  UnlockFolder(lock);
  return 0;
}

void ResetRecords() {
  Highscores.Clear();
  recordsState = {};
}
