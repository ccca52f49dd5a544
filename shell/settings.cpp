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

struct SettingsFile {
  // "Setup.ini" exists but could not be read at start-up: a save would
  // replace the player's settings with defaults, so it is left alone.
  bool unread = false;
} settingsFile;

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

  settingsFile = {};
  const std::string path = FilesDir + "Setup.ini";
  if (FileType(path) != FILETYPE_NONE) {
    const int in = ReadFile(path, kIniReadCap, kIniLineCap);
    if (in != 0) {
      Debug("\tReading Setup File");
      do {
        ApplyIniLine(ReadLine(in), named);
      } while (!Eof(in));
      if (!CloseFile(in)) settingsFile.unread = true;
    } else {
      settingsFile.unread = true;
    }
    if (settingsFile.unread)
      ReportFileProblem(path, "could not be read; it is left as it is and this run's settings are not saved");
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
  if (FilesDir.empty() || settingsFile.unread) return 0;
  // Written beside the old file and renamed over it: a failed write keeps it
  // whole. The lock keeps two copies of the game from mixing their saves.
  const std::string path = FilesDir + "Setup.ini";
  const int lock = LockFolder(path);
  SaveLinesAtomic(path, IniLines());
  UnlockFolder(lock);
  return 0;
}
