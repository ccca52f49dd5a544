// OpenAL Soft devices for the audio layer.
#include "audio_openal.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// Holds one OpenAL device and context for the process and wraps sources and buffers as plain ids,
// with 0 meaning none. AL_Start has to succeed before sources or buffers can be made, and AL_Stop
// releases the context and device. A sound goes through AL_NewBuffer, then AL_Cue onto a source,
// after which AL_Play, AL_Pause and AL_Ended act on that source.
struct ALCore {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
};

ALCore& AL() {
  static ALCore core;
  return core;
}

// The list is names each closed by a zero byte, with an empty name as its end: "A\0B\0\0" gives A
// and B. Names already in out are skipped.
void ReadNameList(const ALCchar* list, std::vector<std::string>& out) {
  if (!list) return;
  while (*list) {
    std::string name(list);
    list += name.size() + 1;
    if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
  }
}

}  // namespace

bool AL_Probe(std::vector<std::string>& deviceNames) {
  deviceNames.clear();
  ALCdevice* dev = alcOpenDevice(nullptr);
  if (!dev) return false;
  alcCloseDevice(dev);
  if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT"))
    ReadNameList(alcGetString(nullptr, ALC_ALL_DEVICES_SPECIFIER), deviceNames);
  else if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATION_EXT"))
    ReadNameList(alcGetString(nullptr, ALC_DEVICE_SPECIFIER), deviceNames);
  return true;
}

bool AL_Start(const std::string& device) {
  AL_Stop();
  ALCore& a = AL();
  a.device = alcOpenDevice(device.empty() ? nullptr : device.c_str());
  if (!a.device) return false;
  a.context = alcCreateContext(a.device, nullptr);
  if (!a.context || !alcMakeContextCurrent(a.context)) {
    // AL_Stop copes with a half-finished start, since it frees the context and the device only
    // where each exists.
    AL_Stop();
    return false;
  }
  alGetError();
  return true;
}

void AL_Stop() {
  ALCore& a = AL();
  if (a.context) {
    // The order matters: the context is released before it is destroyed, and destroyed before its
    // device closes.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(a.context);
    a.context = nullptr;
  }
  if (a.device) {
    alcCloseDevice(a.device);
    a.device = nullptr;
  }
}

unsigned AL_NewSource() {
  if (!AL().context) return 0;
  // OpenAL keeps an error until it is read, so an old one would pass for a failure of
  // alGenSources.
  alGetError();
  ALuint s = 0;
  alGenSources(1, &s);
  if (alGetError() != AL_NO_ERROR) return 0;
  // Pan is placed around a listener at the centre; distance must not fade it.
  alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
  return s;
}

void AL_DeleteSource(unsigned source) {
  if (!source || !AL().context) return;
  ALuint s = source;
  alSourceStop(s);
  // Taking the buffer off the source lets it be deleted later; OpenAL refuses to delete one still
  // attached.
  alSourcei(s, AL_BUFFER, 0);
  alDeleteSources(1, &s);
}

unsigned AL_NewBuffer(const MixSound& sound) {
  if (!AL().context || sound.channels < 1 || sound.channels > 2 || sound.samples.empty()) return 0;
  // Two bytes a sample: the byte count below has to fit the int-sized ALsizei.
  if (sound.samples.size() > static_cast<std::size_t>(INT_MAX / 2)) return 0;
  alGetError();
  ALuint b = 0;
  alGenBuffers(1, &b);
  if (alGetError() != AL_NO_ERROR) return 0;
  alBufferData(b, sound.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, sound.samples.data(),
               static_cast<ALsizei>(sound.samples.size() * sizeof(std::int16_t)), sound.rate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &b);
    return 0;
  }
  return b;
}

void AL_DeleteBuffer(unsigned buffer) {
  if (!buffer || !AL().context) return;
  ALuint b = buffer;
  alDeleteBuffers(1, &b);
}

void AL_Cue(unsigned source, unsigned buffer, bool loop) {
  if (!source) return;
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  // Rewinding leaves the source in its initial state, not stopped, so AL_Ended stays false until
  // it has played.
  alSourceRewind(source);
}

void AL_Settings(unsigned source, float volume, float pan, float rate, bool stereo) {
  if (!source) return;
  alSourcef(source, AL_GAIN, volume);
  // AL_PITCH must be above zero, so a rate of 0 leaves the previous pitch in place.
  if (rate > 0) alSourcef(source, AL_PITCH, std::min(rate, 10.0f));
  // OpenAL places mono sounds only; stereo ones play as recorded.
  float z = stereo ? 0.0f : -std::sqrt(std::max(0.0f, 1.0f - pan * pan));
  // Mono sources sit on a unit half circle ahead of the listener: pan 0.6 gives x 0.6 and z -0.8.
  alSource3f(source, AL_POSITION, stereo ? 0.0f : pan, 0.0f, z);
}

void AL_Play(unsigned source) {
  if (source) alSourcePlay(source);
}

void AL_Pause(unsigned source) {
  if (!source) return;
  ALint state = 0;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) alSourcePause(source);
}

// Initial and paused sources do not count as ended, but id 0 does.
bool AL_Ended(unsigned source) {
  if (!source) return true;
  ALint state = 0;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state == AL_STOPPED;
}
