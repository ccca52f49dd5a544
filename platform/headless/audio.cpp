// Audio drivers, sounds (really parsed WAVs) and channels as recorded state.
#include <cctype>
#include <map>

#include "headless.h"
#include "internal.h"
#include "loadcache.h"
#include "platform/audio.h"
#include "wavio.h"

namespace {

// Sounds and channels are plain records in one shared state, and nothing is mixed: a WAV is
// decoded only to learn its rate, channels and length. Handles from LoadSound go to CueSound,
// which ties one to a channel; ResumeChannel then notes the virtual time, and ChannelPlaying
// compares it with the set sound length. Loading, driver and channel calls also leave an entry in
// a log that tests read back, often even when the call had no effect.
struct Sound {
  std::string path;
  int flags = 0, rate = 0, channels = 0;
  size_t frames = 0;
};

struct Channel {
  int sound = 0;
  bool resumed = false;
  int startedAt = 0;
  float volume = 1, pan = 0, rate = 1;
};

struct AudioArea {
  std::vector<std::string> names{"FreeAudio Pulse Audio", "FreeAudio ALSA", "Null"};
  std::vector<std::string> openalNames{"OpenAL Default"};
  bool openalTried = false, openalOn = false;
  std::string current;
  std::map<int, Sound> sounds;
  LoadCache loaded;  // an unchanged file gives back its handle, as the real backend
  std::map<int, Channel> channels;
  // Handles start at 1 so that 0 can mean failure. The counters only grow until a reset, so a
  // channel number below nextChannel is known to have been handed out before.
  int nextSound = 1, nextChannel = 1;
  int soundLength = 500;
  std::vector<headless::SoundCall> calls;
} aud;

std::string Upper(const std::string& s) {
  std::string o = s;
  for (char& c : o) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return o;
}

void Log(const char* op, int channel, int sound, float value, const std::string& text = "") {
  headless::SoundCall c;
  c.op = op;
  c.channel = channel;
  c.sound = sound;
  c.value = value;
  c.text = text;
  aud.calls.push_back(c);
}

Channel* Find(int ch) {
  auto it = aud.channels.find(ch);
  return it == aud.channels.end() ? nullptr : &it->second;
}

// Started, not looping and past its length, or at rate 0: as in the mixer,
// such a channel is over.
bool Ended(const Channel& c) {
  // Idle, cued and paused channels are never over, so the sweep in NewChannel leaves them alone.
  if (!c.resumed) return false;
  auto s = aud.sounds.find(c.sound);
  if (s == aud.sounds.end()) return true;
  if (s->second.flags & SOUND_LOOP) return false;
  if (c.rate <= 0) return true;
  // Resumed at 1000 with length 500, a channel still plays at 1499 and is over at 1500. The
  // subtraction is done in 64 bits so it cannot overflow.
  return static_cast<long long>(headless::detail::Now()) - c.startedAt >= aud.soundLength;
}

int NewChannel() {
  if (aud.nextChannel == 2147483647) return 0;
  // Finished channels are released, like the mixer's.
  std::erase_if(aud.channels, [](const auto& entry) { return Ended(entry.second); });
  int h = aud.nextChannel++;
  aud.channels[h] = Channel{};
  return h;
}

}  // namespace

namespace headless::detail {
void ResetAudio() { aud = AudioArea{}; }
}  // namespace headless::detail

std::vector<std::string> AudioDrivers() {
  std::vector<std::string> out;
  // With OpenAL off this starts true, which disables both insertions below. With it on, the
  // default lists give the two FreeAudio names, then OpenAL Default, then Null.
  bool placed = !aud.openalOn;
  for (const auto& n : aud.names) {
    // OpenAL devices come after the software mixer's outputs
    if (!placed && Upper(n).rfind("FREE", 0) != 0) {
      out.insert(out.end(), aud.openalNames.begin(), aud.openalNames.end());
      placed = true;
    }
    out.push_back(n);
  }
  if (!placed) out.insert(out.end(), aud.openalNames.begin(), aud.openalNames.end());
  return out;
}

bool AudioDriverExists(const std::string& name) {
  for (const auto& n : AudioDrivers())
    if (Upper(n) == Upper(name)) return true;
  return false;
}

bool SetAudioDriver(const std::string& name) {
  Log("driver", 0, 0, 0, name);
  for (const auto& n : AudioDrivers()) {
    if (Upper(n) == Upper(name)) {
      // Keeps the spelling of the list, not the caller's, since the match ignores case.
      aud.current = n;
      return true;
    }
  }
  aud.current = "Null";
  return false;
}

std::string CurrentAudioDriver() {
  if (aud.current.empty()) {
    auto d = AudioDrivers();
    return d.empty() ? std::string() : d.front();
  }
  return aud.current;
}

bool EnableOpenALAudio() {
  if (!aud.openalTried) {
    aud.openalTried = true;
    aud.openalOn = !aud.openalNames.empty();
  }
  return aud.openalOn;
}

int LoadSound(const std::string& path, int flags) {
  DecodedSound d;
  int h = 0;
  // The flags are part of the cache key, so one file loaded with and without SOUND_LOOP gets two
  // handles. When no stamp can be had the file is still decoded, but its handle is not remembered.
  const bool stamped = aud.loaded.Stamp(path, std::to_string(flags));
  if (stamped) h = aud.loaded.Find();
  if (!h && DecodeWAVFile(path, d) && aud.nextSound != 2147483647) {
    h = aud.nextSound++;
    aud.sounds[h] = Sound{path, flags, d.rate, d.channels, d.samples.size() / static_cast<size_t>(d.channels)};
    if (stamped) aud.loaded.Remember(h);
  }
  Log("load", 0, h, static_cast<float>(flags), path);
  return h;
}

int AllocChannel() {
  int ch = NewChannel();
  Log("alloc", ch, 0, 0);
  return ch;
}

int CueSound(int sound, int channel) {
  if (!aud.sounds.count(sound)) {
    Log("cue", 0, sound, 0);
    return 0;
  }
  Channel* c = Find(channel);
  // A live channel is reused with its volume, pan and rate; one revived here starts from defaults.
  // Handles that were never given out, 0 included, lead to a new channel instead.
  if (!c && channel > 0 && channel < aud.nextChannel) {
    // A channel released after its sound ended comes back under its handle.
    c = &(aud.channels[channel] = Channel{});
  } else if (!c) {
    channel = NewChannel();
    c = Find(channel);
    if (!c) return 0;
  }
  c->sound = sound;
  c->resumed = false;
  Log("cue", channel, sound, 0);
  return channel;
}

int PlaySound(int sound, int channel) {
  int ch = CueSound(sound, channel);
  if (ch) ResumeChannel(ch);
  return ch;
}

void SetChannelVolume(int channel, float volume) {
  Log("volume", channel, 0, volume);
  if (Channel* c = Find(channel)) c->volume = volume;
}
void SetChannelPan(int channel, float pan) {
  Log("pan", channel, 0, pan);
  if (Channel* c = Find(channel)) c->pan = pan;
}
void SetChannelRate(int channel, float rate) {
  Log("rate", channel, 0, rate);
  if (Channel* c = Find(channel)) c->rate = rate;
}

void ResumeChannel(int channel) {
  Channel* c = Find(channel);
  Log("resume", channel, c ? c->sound : 0, 0);
  // Resuming a channel that already runs keeps its start time, so repeated calls do not prolong
  // it. After a pause the full length counts again from the new start.
  if (c && c->sound && !c->resumed) {
    c->resumed = true;
    c->startedAt = headless::detail::Now();
  }
}

void ResumeChannel(int channel, int dueMs) {
  ResumeChannel(channel);
  // The call above always logs its "resume" entry last, so back() is that entry. The due time is
  // only recorded; it does not delay the start.
  aud.calls.back().dueMs = dueMs;
}

void PauseChannel(int channel) {
  Channel* c = Find(channel);
  Log("pause", channel, c ? c->sound : 0, 0);
  if (c) c->resumed = false;
}

void StopChannel(int channel) {
  Channel* c = Find(channel);
  Log("stop", channel, c ? c->sound : 0, 0);
  aud.channels.erase(channel);
}

bool ChannelPlaying(int channel) {
  const Channel* c = Find(channel);
  // The resumed test is needed because Ended also answers false for a channel that was never
  // started.
  return c && c->resumed && !Ended(*c);
}

namespace headless {

const std::vector<SoundCall>& SoundCalls() { return aud.calls; }
void ClearSoundCalls() { aud.calls.clear(); }
void SetAudioDriverNames(const std::vector<std::string>& names, const std::vector<std::string>& openalNames) {
  aud.names = names;
  aud.openalNames = openalNames;
  // Forgetting the earlier attempt lets EnableOpenALAudio decide afresh from the new names.
  aud.openalTried = aud.openalOn = false;
  aud.current.clear();
}
void SetSoundLength(int ms) { aud.soundLength = ms < 0 ? 0 : ms; }
int LiveChannels() { return static_cast<int>(aud.channels.size()); }
int LiveSounds() { return static_cast<int>(aud.sounds.size()); }

}  // namespace headless
