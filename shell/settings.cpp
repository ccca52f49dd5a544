// "Setup.ini": read once at start-up (with the audio driver choice), written
// from the tables on Tab, Apply and exit. The reader, the writer and the
// start values all walk kSettings.
#include <climits>
#include <cstdint>
#include <vector>

#include "framework/framework.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/text.h"
#include "shell/shell.h"

namespace {

// A settings file is at most a few kilobytes; anything past this is not ours.
constexpr long long kIniReadCap = 1 << 20;
constexpr size_t kIniLineCap = 4096;

int& OptionAt(int slot) { return Options[slot]; }
int& ControlAt(int slot) { return KeyV[slot]; }

constexpr IniWord kFullscreenWords[] = {
    {0, "False", {}, nullptr},
    {1, "True", {"TRUE", "ON"}, "\tSetting to Fullscreen"},
};
constexpr IniWord kEngineWords[] = {
    {0, "OpenGL", {}, nullptr},
    {1, "DX9", {"DX9"}, "\tDirectX 9 Mode"},
    {2, "DX7", {"DX7"}, "\tDirectX 7 Mode"},
};
// Off writes no line; any value turns it on.
constexpr IniWord kSlowSystemWords[] = {
    {1,
     "1 ; This is a slow system, and things must run a wee bit slower for it.  Awww..",
     {"*"},
     "\tAssuming Emergency Slow System values."},
};

// In the order written; a new setting is one row.
using K = IniKind;
const IniSetting kSettings[] = {
    // section   key            sep    kind         where      slots               start  words             alias
    {"Graphics", "Fullscreen", " = ", K::Words, OptionAt, OPT_FULLSCREEN, 0, kFullscreenWords},
    {"Graphics", "GFX Engine", " = ", K::Words, OptionAt, OPT_GFX_ENGINE, {}, kEngineWords, "GFXENGINE"},
    {"Graphics", "Width", "=", K::Number, OptionAt, OPT_WIDTH, 800},
    {"Graphics", "Height", "=", K::Number, OptionAt, OPT_HEIGHT, 600},
    {"Graphics", "ESS", "=", K::Words, OptionAt, OPT_FRAME_SKIP, 0, kSlowSystemWords},
    {"Audio", "Master", " = ", K::Number, OptionAt, OPT_MASTER_VOLUME, 50},
    {"Audio", "Sound", " = ", K::Number, OptionAt, OPT_EFFECTS_VOLUME, 50},
    {"Audio", "Music", " = ", K::Number, OptionAt, OPT_MUSIC_VOLUME, 50},
    {"Audio", "AudioDriver", " = ", K::Driver, OptionAt, OPT_AUDIO_DRIVER},
    {"Controls", "Key", "=", K::Controls, ControlAt, {0, 99}},
};

// The setting a line's key names, or nullptr.
const IniSetting* SettingFor(const std::string& key) {
  for (const IniSetting& s : kSettings)
    if (key == Upper(s.key) || (s.alias && key == s.alias)) return &s;
  return nullptr;
}

// A line the reader knows: blank, a section, a comment, or one of its keys.
bool IniLineKnown(const std::string& line) {
  const std::string t = Trim(line);
  if (t.empty() || t[0] == ';' || (t.front() == '[' && t.back() == ']')) return true;
  return SettingFor(IniLeft(t)) != nullptr;
}

enum class IniRead { Missing, Read, Keep };

// The lines of "Setup.ini". Keep, named on standard error, when the file is
// to be left as it is: it cannot be read, it does not fit its caps (the lines
// before one that does not fit are given), or it is a link to something that
// is no settings file (an empty file counts as one).
IniRead ReadIni(const std::string& path, std::vector<std::string>& lines) {
  lines.clear();
  const bool link = IsLink(path);
  bool known = true;
  const LinesRead r = ReadLines(path, kIniReadCap, kIniLineCap, [&](std::string& line) {
    known = known && (!link || IniLineKnown(line));
    lines.push_back(std::move(line));
  });
  const char* const kept = "; it is left as it is and this run's settings are not saved";
  switch (r) {
    case LinesRead::Missing: return IniRead::Missing;
    case LinesRead::Unreadable:
      ReportFileProblem(path, std::string(link ? "a link that leads to no readable file" : "could not be read") + kept);
      lines.clear();
      return IniRead::Keep;
    case LinesRead::TooBig:
      ReportFileProblem(path, std::string("larger than its cap of 1 MiB") + kept);
      return IniRead::Keep;
    case LinesRead::LineTooLong:
      ReportFileProblem(path, std::string("holds a line longer than its cap of 4096 bytes") + kept);
      return IniRead::Keep;
    case LinesRead::Read: break;
  }
  if (link && !known) {
    ReportFileProblem(path,
                      "a link to a file that is no settings file; both are left as they are and this run's "
                      "settings are not saved");
    lines.clear();
    return IniRead::Keep;
  }
  return IniRead::Read;
}

bool HasPrefix(const std::string& name, const char* prefix) {
  return Upper(Left(name, static_cast<int>(std::string(prefix).size()))) == prefix;
}

bool WordReads(const IniWord& w, const std::string& upperValue) {
  for (const char* r : w.read)
    if (r && (std::string(r) == "*" || upperValue == r)) return true;
  return false;
}

void ApplyIniLine(const std::string& line, bool& named) {
  const IniSetting* s = SettingFor(IniLeft(line));
  if (!s) return;
  const std::string value = IniRight(line);
  switch (s->kind) {
    case IniKind::Number: s->at(s->slots.first) = IniNumber(value); break;
    case IniKind::Words:
      for (const IniWord& w : s->words)
        if (WordReads(w, Upper(value))) {
          s->at(s->slots.first) = w.value;
          if (w.log) Debug(w.log);
          break;
        }
      break;
    case IniKind::Driver:
      named = true;
      for (size_t i = 0; i < AuxDrivers.size(); ++i)
        if (AuxDrivers[i] == value) s->at(s->slots.first) = static_cast<int>(i);
      break;
    case IniKind::Controls: {
      const int slot = IniNumber(SplitText(value, ",", 1));
      const int code = IniNumber(SplitText(value, ",", 2));
      if (slot >= s->slots.first && slot <= s->slots.last) s->at(slot) = code;
      break;
    }
  }
}

std::string DriverName(int i) {
  if (i < 0 || i >= static_cast<int>(AuxDrivers.size())) return "";
  return AuxDrivers[i];
}

void WriteSetting(const IniSetting& s, std::vector<std::string>& lines) {
  const std::string head = std::string(s.key) + s.sep;
  switch (s.kind) {
    case IniKind::Number: lines.push_back(head + Str(s.at(s.slots.first))); break;
    case IniKind::Words:
      for (const IniWord& w : s.words)
        if (w.value == s.at(s.slots.first) && w.written) lines.push_back(head + w.written);
      break;
    case IniKind::Driver:
      lines.push_back(head + DriverName(s.at(s.slots.first)));
      for (const std::string& n : AuxDrivers) lines.push_back("; " + head + n);
      break;
    case IniKind::Controls:
      for (int slot = s.slots.first; slot <= s.slots.last; ++slot)
        if (s.at(slot) > 0) lines.push_back(head + Str(slot) + "," + Str(s.at(slot)));
      break;
  }
}

}  // namespace

std::span<const IniSetting> IniSettings() { return kSettings; }

void DefaultSettings() {
  for (const IniSetting& s : kSettings)
    if (s.start)
      for (int slot = s.slots.first; slot <= s.slots.last; ++slot) s.at(slot) = *s.start;
}

int IniNumber(const std::string& s) {
  // The file's numbers are taken as absolute values; the parse saturates.
  const int v = ToInt(s);
  return v == INT_MIN ? INT_MAX : (v < 0 ? -v : v);
}

int DefaultDriverIndex(const std::vector<std::string>& names) {
  int chosen = 0;
  bool any = false;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& n = names[i];
    if (HasPrefix(n, "OPENAL") && !any) {
      chosen = static_cast<int>(i);
      any = true;
    }
    if (HasPrefix(n, "FREE") || HasPrefix(n, "DIRECT")) {
      chosen = static_cast<int>(i);
      any = true;
    }
  }
  return chosen;
}

int LoadIni() {
  AuxDrivers = AudioDrivers();
  if (AuxDrivers.size() > 100) AuxDrivers.resize(100);
  bool named = false;

  const std::string path = FilesDir + "Setup.ini";
  std::vector<std::string> lines;
  const IniRead r = ReadIni(path, lines);
  shellState.keepSettingsFile = r == IniRead::Keep;
  // A file cut by its line cap still gives what it holds before the cut.
  if (!lines.empty()) {
    Debug("\tReading Setup File");
    for (const std::string& line : lines) ApplyIniLine(line, named);
  }

  if (!named) Options[OPT_AUDIO_DRIVER] = DefaultDriverIndex(AuxDrivers);

  Debug("Setting Audio Driver");
  const std::string name = CurrentDriverName();
  if (!name.empty() && AudioDriverExists(name)) {
    if (!HasPrefix(name, "OPENAL")) {
      SetAudioDriver(name);
    } else if (EnableOpenALAudio()) {
      SetAudioDriver(name);
    }
  }
  Debug("Set Audio Driver");
  Debug("");
  Debug("\tRequested Resolution : " + Str(Options[OPT_WIDTH]) + "x" + Str(Options[OPT_HEIGHT]));
  Debug("\tSetup Loaded");
  Debug("");
  Debug("Grabbing Previous Scores");
  Debug("");
  return 0;
}

std::string CurrentDriverName() { return DriverName(Options[OPT_AUDIO_DRIVER]); }

std::vector<std::string> IniLines() {
  std::vector<std::string> lines;
  const char* section = nullptr;
  for (const IniSetting& s : kSettings) {
    if (!section || std::string(section) != s.section) {
      if (section) lines.push_back("");
      lines.push_back(std::string("[") + s.section + "]");
      section = s.section;
    }
    WriteSetting(s, lines);
  }
  return lines;
}

int SaveIni() {
  if (FilesDir.empty() || shellState.keepSettingsFile) return 0;
  // Written beside the old file and renamed over it: a failed write keeps it
  // whole. The lock keeps two copies of the game from mixing their saves.
  const std::string path = FilesDir + "Setup.ini";
  const int lock = LockFolder(path);
  std::string target = path;
  if (IsLink(path)) {
    // followed only to a settings file, looked at again as it may have changed
    std::vector<std::string> lines;
    if (ReadIni(path, lines) == IniRead::Read) target = LinkTarget(path);
    else shellState.keepSettingsFile = true;
  }
  if (!shellState.keepSettingsFile) SaveLinesAtomic(target, IniLines());
  UnlockFolder(lock);
  return 0;
}
