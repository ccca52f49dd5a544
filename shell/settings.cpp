// "Setup.ini": read once at start-up (with the audio driver choice), written
// from the tables on Tab, Apply and exit.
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

const char* const kKeys[] = {"AUDIODRIVER", "FULLSCREEN", "GFX ENGINE", "GFXENGINE", "WIDTH", "HEIGHT",
                             "ESS",         "KEY",        "MASTER",     "SOUND",     "MUSIC"};

// A line the reader knows: blank, a section, a comment, or one of its keys.
bool IniLineKnown(const std::string& line) {
  const std::string t = Trim(line);
  if (t.empty() || t[0] == ';' || (t.front() == '[' && t.back() == ']')) return true;
  const std::string key = Upper(Trim(SplitText(t, "=", 1)));
  for (const char* k : kKeys)
    if (key == k) return true;
  return false;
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
    known = known && IniLineKnown(line);
    lines.push_back(std::move(line));
  });
  const char* const kept = "; it is left as it is and this run's settings are not saved";
  switch (r) {
    case LinesRead::Missing:
      return IniRead::Missing;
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
    case LinesRead::Read:
      break;
  }
  if (link && !known) {
    ReportFileProblem(path, "a link to a file that is no settings file; both are left as they are and this run's "
                            "settings are not saved");
    lines.clear();
    return IniRead::Keep;
  }
  return IniRead::Read;
}

bool HasPrefix(const std::string& name, const char* prefix) {
  return Upper(Left(name, static_cast<int>(std::string(prefix).size()))) == prefix;
}

void ApplyIniLine(const std::string& line, bool& named) {
  const std::string key = Upper(Trim(SplitText(line, "=", 1)));
  const std::string value = Trim(SplitText(line, "=", 2));

  if (key == "AUDIODRIVER") {
    named = true;
    for (size_t i = 0; i < AuxDrivers.size(); ++i)
      if (AuxDrivers[i] == value) Options[OPT_AUDIO_DRIVER] = static_cast<int>(i);
  } else if (key == "FULLSCREEN") {
    const std::string v = Upper(value);
    if (v == "TRUE" || v == "ON") {
      Options[OPT_FULLSCREEN] = 1;
      Debug("\tSetting to Fullscreen");
    }
  } else if (key == "GFX ENGINE" || key == "GFXENGINE") {
    const std::string v = Upper(value);
    if (v == "DX9") {
      Options[OPT_GFX_ENGINE] = 1;
      Debug("\tDirectX 9 Mode");
    } else if (v == "DX7") {
      Options[OPT_GFX_ENGINE] = 2;
      Debug("\tDirectX 7 Mode");
    }
  } else if (key == "WIDTH") {
    Options[OPT_WIDTH] = IniNumber(value);
  } else if (key == "HEIGHT") {
    Options[OPT_HEIGHT] = IniNumber(value);
  } else if (key == "ESS") {
    Options[OPT_FRAME_SKIP] = 1;
    Debug("\tAssuming Emergency Slow System values.");
  } else if (key == "KEY") {
    const int slot = IniNumber(SplitText(value, ",", 1));
    const int code = IniNumber(SplitText(value, ",", 2));
    if (slot >= 0 && slot <= 99) KeyV[slot] = code;
  } else if (key == "MASTER" || key == "SOUND" || key == "MUSIC") {
    Options[key == "MASTER" ? OPT_MASTER_VOLUME : key == "SOUND" ? OPT_EFFECTS_VOLUME : OPT_MUSIC_VOLUME] = IniNumber(value);
  }
}

}  // namespace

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

std::string CurrentDriverName() {
  const int i = Options[OPT_AUDIO_DRIVER];
  if (i < 0 || i >= static_cast<int>(AuxDrivers.size())) return "";
  return AuxDrivers[i];
}

std::vector<std::string> IniLines() {
  std::vector<std::string> lines;
  lines.push_back("[Graphics]");
  if (Options[OPT_FULLSCREEN] == 0) lines.push_back("Fullscreen = False");
  if (Options[OPT_FULLSCREEN] == 1) lines.push_back("Fullscreen = True");
  if (Options[OPT_GFX_ENGINE] == 0) lines.push_back("GFX Engine = OpenGL");
  if (Options[OPT_GFX_ENGINE] == 1) lines.push_back("GFX Engine = DX9");
  if (Options[OPT_GFX_ENGINE] == 2) lines.push_back("GFX Engine = DX7");
  lines.push_back("Width=" + Str(Options[OPT_WIDTH]));
  lines.push_back("Height=" + Str(Options[OPT_HEIGHT]));
  if (Options[OPT_FRAME_SKIP] == 1)
    lines.push_back(
        "ESS=1 ; This is a slow system, and things must run a wee bit slower for it.  Awww..");
  lines.push_back("");
  lines.push_back("[Audio]");
  lines.push_back("Master = " + Str(Options[OPT_MASTER_VOLUME]));
  lines.push_back("Sound = " + Str(Options[OPT_EFFECTS_VOLUME]));
  lines.push_back("Music = " + Str(Options[OPT_MUSIC_VOLUME]));
  lines.push_back("AudioDriver = " + CurrentDriverName());
  for (const std::string& n : AuxDrivers) lines.push_back("; AudioDriver = " + n);
  lines.push_back("");
  lines.push_back("[Controls]");
  for (int slot = 0; slot <= 99; ++slot)
    if (KeyV[slot] > 0) lines.push_back("Key=" + Str(slot) + "," + Str(KeyV[slot]));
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
