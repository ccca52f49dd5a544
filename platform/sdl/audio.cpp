// Audio drivers, sounds and channels: a software mixer on SDL's output,
// OpenAL Soft devices and a silent driver behind one set of channel handles.
#include "platform/audio.h"

#include <SDL.h>
#include <dlfcn.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdio>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "audio_mixer.h"
#include "audio_openal.h"
#include "loadcache.h"
#include "sdl_audio.h"
#include "sdl_clock.h"
#include "wavio.h"

namespace {

enum class Kind { Mixer, OpenAL, Null };

struct Driver {
  std::string name;
  Kind kind = Kind::Null;
  int bufferFrames = 0;  // mixer: SDL buffer length
  std::string device;    // OpenAL: device name, empty for the default
};

struct Sound : MixSound {
  unsigned alBuffer = 0;  // made on first use by an OpenAL driver
};

struct Channel {
  MixVoice voice;
  bool cued = false;   // holds a sound that has not ended
  bool paused = true;  // cued and not resumed, or paused
  unsigned alSource = 0;
};

constexpr int kMixRate = 44100;
constexpr std::size_t kMaxChannels = 4096;

struct AudioCore {
  std::mutex lock;  // guards channels against the mixer's callback thread
  std::vector<Driver> drivers;
  int current = -1;  // index into drivers; -1 until a driver is set
  Kind kind = Kind::Null;
  SDL_AudioDeviceID device = 0;
  int outRate = kMixRate;
  long long mixedFrames = 0;  // the mixer's stream position
  MixClock clock;
  MixLimiter limiter;

  std::unordered_map<int, std::shared_ptr<Sound>> sounds;
  // Loaded again with each display mode: the same unchanged file gives back
  // its handle, so a sound still playing plays on and no copy piles up.
  LoadCache files;
  int nextSound = 1;

  std::unordered_map<int, Channel> channels;
  int nextChannel = 1;
  // Stopped voices the mixer still sounds up to their cut, which lies as far
  // ahead as a start asked for at the same moment.
  std::vector<MixVoice> ending;

  bool openALTried = false, openALOk = false;
  bool toldSilent = false;  // the one line on standard error
};

// The sound libraries' own complaints about a missing device stay off
// standard error from the first probe until a device opens; the layer says
// it once when none does. OpenAL Soft reads its log level when first used (a
// level the user set is kept); ALSA, which SDL and OpenAL Soft load, takes an
// error handler, its own again once a device opened.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void AlsaSilent(const char*, int, const char*, int, const char*, ...) {}

void AlsaErrors(AlsaErrorHandler handler) {
  using SetHandler = int (*)(AlsaErrorHandler);
  static SetHandler set = [] {
    void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);  // kept open
    return lib ? reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler")) : nullptr;
  }();
  if (set) set(handler);
}

void QuietLibraries() {
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  AlsaErrors(AlsaSilent);
}

AudioCore& Core() {
  static AudioCore* core = [] {
    // Never destroyed: the mixer thread may still run while the process exits.
    auto* c = new AudioCore;
    QuietLibraries();
    // OpenAL Soft's default device leads the list when it can be opened;
    // EnableOpenALAudio adds the other devices.
    std::vector<std::string> devices;
    c->openALOk = AL_Probe(devices);
    if (c->openALOk) c->drivers.push_back({"OpenAL Default", Kind::OpenAL, 0, ""});
    c->drivers.push_back({"FreeAudio", Kind::Mixer, 2048, ""});
    c->drivers.push_back({"FreeAudio SDL", Kind::Mixer, 1024, ""});
    c->drivers.push_back({"Null", Kind::Null, 0, ""});
    return c;
  }();
  return *core;
}

std::string Upper(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

int FindDriver(const std::string& name) {
  AudioCore& a = Core();
  std::string want = Upper(name);
  for (std::size_t i = 0; i < a.drivers.size(); ++i)
    if (Upper(a.drivers[i].name) == want) return static_cast<int>(i);
  return -1;
}

int NullIndex() {
  AudioCore& a = Core();
  for (std::size_t i = 0; i < a.drivers.size(); ++i)
    if (a.drivers[i].kind == Kind::Null) return static_cast<int>(i);
  return -1;
}

// Seconds on the clock that MilliSecs reads.
double ClockNow() { return std::chrono::duration<double>(std::chrono::steady_clock::now() - ClockStart()).count(); }

void MixCallback(void* user, Uint8* stream, int len) {
  auto* a = static_cast<AudioCore*>(user);
  auto* out = reinterpret_cast<float*>(stream);
  int frames = len / static_cast<int>(2 * sizeof(float));
  std::fill(out, out + 2 * frames, 0.0f);
  std::lock_guard<std::mutex> g(a->lock);
  a->clock.Mixing(ClockNow(), a->mixedFrames);
  for (auto it = a->channels.begin(); it != a->channels.end();) {
    Channel& c = it->second;
    if (c.cued && !c.paused && !MixVoiceFrom(c.voice, out, frames, a->mixedFrames, a->outRate)) {
      it = a->channels.erase(it);  // finished channels are the layer's to release
      continue;
    }
    ++it;
  }
  std::erase_if(a->ending, [&](MixVoice& v) { return !MixVoiceFrom(v, out, frames, a->mixedFrames, a->outRate); });
  a->mixedFrames += frames;
  a->limiter.Apply(out, frames, a->outRate);
}

// Ends whatever driver runs; afterwards no channel is live.
void StopDriver() {
  AudioCore& a = Core();
  if (a.device) {
    SDL_CloseAudioDevice(a.device);  // waits for the callback; must not hold the lock
    a.device = 0;
  }
  std::lock_guard<std::mutex> g(a.lock);
  if (a.kind == Kind::OpenAL) {
    for (auto& [h, c] : a.channels) AL_DeleteSource(c.alSource);
    for (auto& [h, s] : a.sounds) {
      AL_DeleteBuffer(s->alBuffer);
      s->alBuffer = 0;
    }
    AL_Stop();
  }
  a.channels.clear();
  a.ending.clear();
  a.kind = Kind::Null;
}

bool StartMixer(const Driver& d) {
  AudioCore& a = Core();
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = kMixRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(d.bufferFrames);
  want.callback = MixCallback;
  want.userdata = &a;
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (dev == 0) return false;
  {
    std::lock_guard<std::mutex> g(a.lock);
    a.device = dev;
    a.outRate = have.freq > 0 ? have.freq : kMixRate;
    a.kind = Kind::Mixer;
    // A start lands one buffer and a frame's step (20 ms) after it was asked
    // for: later than the next buffer is mixed, and fixed.
    const int buffer = have.samples > 0 ? have.samples : d.bufferFrames;
    a.mixedFrames = 0;
    a.clock = MixClock(a.outRate, buffer + a.outRate / 50);
    a.limiter = MixLimiter();
  }
  SDL_PauseAudioDevice(dev, 0);
  return true;
}

bool SetDriverIndex(int index) {
  AudioCore& a = Core();
  StopDriver();
  QuietLibraries();
  a.current = NullIndex();
  if (index < 0) return false;
  const Driver d = a.drivers[static_cast<std::size_t>(index)];
  bool ok = false;
  switch (d.kind) {
    case Kind::Null: ok = true; break;
    case Kind::Mixer: ok = StartMixer(d); break;
    case Kind::OpenAL:
      ok = AL_Start(d.device);
      if (ok) a.kind = Kind::OpenAL;
      break;
  }
  if (ok) a.current = index;
  if (ok && d.kind != Kind::Null) AlsaErrors(nullptr);
  if (!ok && !a.toldSilent) {
    a.toldSilent = true;
    std::fprintf(stderr, "no audio device opened: playing silently\n");
  }
  return ok;
}

// With no driver chosen yet, the first mixer driver starts, else silence.
void EnsureDriver() {
  AudioCore& a = Core();
  if (a.current >= 0) return;
  for (std::size_t i = 0; i < a.drivers.size(); ++i) {
    if (a.drivers[i].kind == Kind::Mixer) {
      SetDriverIndex(static_cast<int>(i));
      return;
    }
  }
  SetDriverIndex(NullIndex());
}

// A started OpenAL source at its end; one that is not looping and runs at
// rate 0 is silent for good and counts as ended, as in the mixer.
bool EndedAL(const Channel& c) {
  if (!c.cued || c.paused) return false;
  if (c.voice.rate > 0) return AL_Ended(c.alSource);
  return !(c.voice.sound && c.voice.sound->loop);
}

// OpenAL sources that ran out are released here; the mixer does it itself.
void ReapOpenAL() {
  AudioCore& a = Core();
  if (a.kind != Kind::OpenAL) return;
  for (auto it = a.channels.begin(); it != a.channels.end();) {
    Channel& c = it->second;
    if (EndedAL(c)) {
      AL_DeleteSource(c.alSource);
      it = a.channels.erase(it);
      continue;
    }
    ++it;
  }
}

void ApplyAL(Channel& c) {
  if (!c.alSource) return;
  bool stereo = c.voice.sound && c.voice.sound->channels == 2;
  AL_Settings(c.alSource, c.voice.volume, c.voice.pan, c.voice.rate, stereo);
}

// A rate of 0 keeps an OpenAL source silent, as the mixer does.
void SyncALPlayback(Channel& c) {
  if (!c.alSource || !c.cued) return;
  if (c.paused || c.voice.rate <= 0) AL_Pause(c.alSource);
  else AL_Play(c.alSource);
}

Channel* Find(int channel) {
  AudioCore& a = Core();
  auto it = a.channels.find(channel);
  return it == a.channels.end() ? nullptr : &it->second;
}

// A new channel under the given handle (a fresh one when 0).
Channel* MakeChannel(int handle, int& out) {
  AudioCore& a = Core();
  if (a.channels.size() >= kMaxChannels || (!handle && a.nextChannel == INT_MAX)) return nullptr;
  Channel c;
  if (a.kind == Kind::OpenAL) {
    c.alSource = AL_NewSource();
    if (!c.alSource) return nullptr;
  }
  out = handle ? handle : a.nextChannel++;
  return &(a.channels[out] = c);
}

}  // namespace

void sdl_ShutdownAudio() {
  StopDriver();
  Core().current = NullIndex();
}

std::vector<std::string> AudioDrivers() {
  std::vector<std::string> names;
  for (const Driver& d : Core().drivers) names.push_back(d.name);
  return names;
}

bool AudioDriverExists(const std::string& name) { return FindDriver(name) >= 0; }

bool SetAudioDriver(const std::string& name) { return SetDriverIndex(FindDriver(name)); }

std::string CurrentAudioDriver() {
  AudioCore& a = Core();
  return a.current >= 0 ? a.drivers[static_cast<std::size_t>(a.current)].name : "";
}

bool EnableOpenALAudio() {
  AudioCore& a = Core();
  if (a.openALTried) return a.openALOk;
  a.openALTried = true;
  std::vector<std::string> devices;
  a.openALOk = AL_Probe(devices);
  if (!a.openALOk) return false;
  // Listed before the silent driver, which stays last.
  std::vector<Driver> added;
  if (FindDriver("OpenAL Default") < 0) added.push_back({"OpenAL Default", Kind::OpenAL, 0, ""});
  for (const std::string& dev : devices) {
    std::string name = "OpenAL " + dev;
    if (FindDriver(name) < 0) added.push_back({name, Kind::OpenAL, 0, dev});
  }
  int nullAt = NullIndex();
  std::string currentName = CurrentAudioDriver();
  a.drivers.insert(a.drivers.begin() + nullAt, added.begin(), added.end());
  if (!currentName.empty()) a.current = FindDriver(currentName);
  return true;
}

int LoadSound(const std::string& path, int flags) {
  AudioCore& a = Core();
  EnsureDriver();
  if (!a.files.Stamp(path, std::to_string(flags))) return 0;
  if (int cached = a.files.Find()) return cached;

  DecodedSound decoded;
  if (!DecodeWAVFile(path, decoded)) return 0;
  if (decoded.rate <= 0 || decoded.channels < 1 || decoded.channels > 2 || decoded.samples.empty()) return 0;
  auto s = std::make_shared<Sound>();
  s->rate = decoded.rate;
  s->channels = decoded.channels;
  s->samples = MixSamples(decoded.samples);
  s->samples.resize(s->samples.size() - s->samples.size() % static_cast<std::size_t>(s->channels));
  s->loop = (flags & SOUND_LOOP) != 0;
  if (s->samples.empty()) return 0;
  if (a.nextSound == INT_MAX) return 0;
  int handle = a.nextSound++;
  a.sounds[handle] = s;
  a.files.Remember(handle);
  return handle;
}

int AllocChannel() {
  AudioCore& a = Core();
  EnsureDriver();
  std::lock_guard<std::mutex> g(a.lock);
  ReapOpenAL();
  int handle = 0;
  return MakeChannel(0, handle) ? handle : 0;
}

int CueSound(int sound, int channel) {
  AudioCore& a = Core();
  EnsureDriver();
  auto found = a.sounds.find(sound);
  if (found == a.sounds.end()) return 0;
  if (channel < 0 || channel >= a.nextChannel) return 0;  // not one of ours
  std::shared_ptr<Sound> s = found->second;
  std::lock_guard<std::mutex> g(a.lock);
  ReapOpenAL();
  Channel* c = channel ? Find(channel) : nullptr;
  if (!c) {
    // A channel released after its sound ended comes back under its handle.
    int handle = 0;
    c = MakeChannel(channel, handle);
    if (!c) return 0;
    channel = handle;
  }
  c->voice.sound = s;
  c->voice.pos = 0;
  c->cued = true;
  c->paused = true;
  if (a.kind == Kind::OpenAL && c->alSource) {
    if (!s->alBuffer) s->alBuffer = AL_NewBuffer(*s);
    AL_Cue(c->alSource, s->alBuffer, s->loop);
    ApplyAL(*c);
  }
  return channel;
}

int PlaySound(int sound, int channel) {
  int c = CueSound(sound, channel);
  if (c) ResumeChannel(c);
  return c;
}

void SetChannelVolume(int channel, float volume) {
  AudioCore& a = Core();
  std::lock_guard<std::mutex> g(a.lock);
  if (Channel* c = Find(channel)) {
    c->voice.volume = MixClampVolume(volume);
    ApplyAL(*c);
  }
}

void SetChannelPan(int channel, float pan) {
  AudioCore& a = Core();
  std::lock_guard<std::mutex> g(a.lock);
  if (Channel* c = Find(channel)) {
    c->voice.pan = MixClampPan(pan);
    ApplyAL(*c);
  }
}

void SetChannelRate(int channel, float rate) {
  AudioCore& a = Core();
  std::lock_guard<std::mutex> g(a.lock);
  if (Channel* c = Find(channel)) {
    c->voice.rate = MixClampRate(rate);
    ApplyAL(*c);
    SyncALPlayback(*c);
  }
}

namespace {

void ResumeAsked(int channel, double askedAt) {
  AudioCore& a = Core();
  std::lock_guard<std::mutex> g(a.lock);
  Channel* c = Find(channel);
  if (!c || !c->cued) return;
  if (a.kind == Kind::Null) {
    a.channels.erase(channel);  // silence is over at once
    return;
  }
  c->paused = false;
  c->voice.startFrame = a.kind == Kind::Mixer ? a.clock.StartFrame(askedAt) : -1;
  SyncALPlayback(*c);
}

}  // namespace

void ResumeChannel(int channel) { ResumeAsked(channel, ClockNow()); }

void ResumeChannel(int channel, int dueMs) {
  // Never later than now: a due time still to come counts as now.
  ResumeAsked(channel, std::min(ClockNow(), dueMs / 1000.0));
}

void PauseChannel(int channel) {
  AudioCore& a = Core();
  std::lock_guard<std::mutex> g(a.lock);
  if (Channel* c = Find(channel)) {
    c->paused = true;
    SyncALPlayback(*c);
  }
}

void StopChannel(int channel) {
  AudioCore& a = Core();
  std::lock_guard<std::mutex> g(a.lock);
  auto it = a.channels.find(channel);
  if (it == a.channels.end()) return;
  AL_DeleteSource(it->second.alSource);
  const Channel& c = it->second;
  if (a.kind == Kind::Mixer && c.cued && !c.paused) {
    MixVoice v = c.voice;
    v.endFrame = a.clock.StartFrame(ClockNow());
    if (v.endFrame >= 0 && a.ending.size() < kMaxChannels) a.ending.push_back(std::move(v));
  }
  a.channels.erase(it);
}

// Sounding: resumed and not yet at its end. Cued or paused channels are not.
bool ChannelPlaying(int channel) {
  AudioCore& a = Core();
  std::lock_guard<std::mutex> g(a.lock);
  auto it = a.channels.find(channel);
  if (it == a.channels.end()) return false;
  Channel& c = it->second;
  if (!c.cued || c.paused) return false;
  if (a.kind == Kind::OpenAL && EndedAL(c)) {
    AL_DeleteSource(c.alSource);
    a.channels.erase(it);
    return false;
  }
  return true;
}
