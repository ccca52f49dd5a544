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

bool HasPrefix(const std::string& name, const char* prefix) {
  return Upper(Left(name, static_cast<int>(std::string(prefix).size()))) == prefix;
}

bool ValidControlCode(int code) { return code >= 0 && code < 500; }

void ApplyIniLine(const std::string& line, bool& named) {
  const std::string key = Upper(Trim(SplitText(line, "=", 1)));
  const std::string value = Trim(SplitText(line, "=", 2));

  if (key == "AUDIODRIVER") {
    named = true;
    for (size_t i = 0; i < AuxDrivers.size(); ++i)
      if (AuxDrivers[i] == value) Options[14] = static_cast<int>(i);
  } else if (key == "FULLSCREEN") {
    const std::string v = Upper(value);
    if (v == "TRUE" || v == "ON") {
      Options[1] = 1;
      Debug("\tSetting to Fullscreen");
    }
  } else if (key == "GFX ENGINE" || key == "GFXENGINE") {
    const std::string v = Upper(value);
    if (v == "DX9") {
      Options[3] = 1;
      Debug("\tDirectX 9 Mode");
    } else if (v == "DX7") {
      Options[3] = 2;
      Debug("\tDirectX 7 Mode");
    }
  } else if (key == "WIDTH") {
    Options[5] = IniNumber(value);
  } else if (key == "HEIGHT") {
    Options[6] = IniNumber(value);
  } else if (key == "ESS") {
    Options[7] = 1;
    Debug("\tAssuming Emergency Slow System values.");
  } else if (key == "KEY") {
    const int slot = IniNumber(SplitText(value, ",", 1));
    const int code = IniNumber(SplitText(value, ",", 2));
    if (slot >= 0 && slot <= 99 && ValidControlCode(code)) KeyV[slot] = code;
  } else if (key == "MASTER" || key == "SOUND" || key == "MUSIC") {
    const int slot = key == "MASTER" ? 11 : key == "SOUND" ? 12 : 13;
    const int v = IniNumber(value);
    Options[slot] = v > 100 ? 100 : v;
  }
}

}  // namespace

int IniNumber(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && static_cast<unsigned char>(s[i]) <= 32) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
    negative = s[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i < s.size() && s[i] == '%') {
    base = 2;
    ++i;
  }
  std::int64_t v = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else break;
    if (d >= base) break;
    v = v * base + d;
    if (v > INT_MAX) v = INT_MAX;  // saturate instead of wrapping
  }
  (void)negative;  // the file's numbers are taken as absolute values
  return static_cast<int>(v);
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
  if (FileType(path) == FILETYPE_FILE) {
    const int in = ReadFile(path);
    if (in != 0) {
      Debug("\tReading Setup File");
      do {
        ApplyIniLine(ReadLine(in), named);
      } while (!Eof(in));
      CloseFile(in);
    }
  }

  if (!named) Options[14] = DefaultDriverIndex(AuxDrivers);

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
  Debug("\tRequested Resolution : " + Str(Options[5]) + "x" + Str(Options[6]));
  Debug("\tSetup Loaded");
  Debug("");
  Debug("Grabbing Previous Scores");
  Debug("");
  return 0;
}

std::string CurrentDriverName() {
  const int i = Options[14];
  if (i < 0 || i >= static_cast<int>(AuxDrivers.size())) return "";
  return AuxDrivers[i];
}

std::vector<std::string> IniLines() {
  std::vector<std::string> lines;
  lines.push_back("[Graphics]");
  if (Options[1] == 0) lines.push_back("Fullscreen = False");
  if (Options[1] == 1) lines.push_back("Fullscreen = True");
  if (Options[3] == 0) lines.push_back("GFX Engine = OpenGL");
  if (Options[3] == 1) lines.push_back("GFX Engine = DX9");
  if (Options[3] == 2) lines.push_back("GFX Engine = DX7");
  lines.push_back("Width=" + Str(Options[5]));
  lines.push_back("Height=" + Str(Options[6]));
  if (Options[7] == 1)
    lines.push_back(
        "ESS=1 ; This is a slow system, and things must run a wee bit slower for it.  Awww..");
  lines.push_back("");
  lines.push_back("[Audio]");
  lines.push_back("Master = " + Str(Options[11]));
  lines.push_back("Sound = " + Str(Options[12]));
  lines.push_back("Music = " + Str(Options[13]));
  lines.push_back("AudioDriver = " + CurrentDriverName());
  for (const std::string& n : AuxDrivers) lines.push_back("; AudioDriver = " + n);
  lines.push_back("");
  lines.push_back("[Controls]");
  for (int slot = 0; slot <= 99; ++slot)
    if (KeyV[slot] > 0) lines.push_back("Key=" + Str(slot) + "," + Str(KeyV[slot]));
  return lines;
}

int SaveIni() {
  // Written beside the old file and renamed over it: a failed write keeps it whole.
  if (!FilesDir.empty()) SaveLinesAtomic(FilesDir + "Setup.ini", IniLines());
  return 0;
}
