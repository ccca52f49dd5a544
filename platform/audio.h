// Audio drivers, sounds and channels. Handles are ints; 0 names nothing.
// With no working output every call still succeeds silently.
#pragma once
#include <string>
#include <vector>

// Driver names in the audio layer's order: "OpenAL Default" when OpenAL Soft
// can open a device, the software mixer on the default output
// ("FreeAudio ..."), the other OpenAL devices once EnableOpenALAudio
// succeeded ("OpenAL ..."), and "Null" (silent).
std::vector<std::string> AudioDrivers();
bool AudioDriverExists(const std::string& name);  // ignores letter case
// Selects a driver; false when unknown or it cannot start (then silent).
bool SetAudioDriver(const std::string& name);
std::string CurrentAudioDriver();
// Makes the OpenAL drivers usable and adds the other OpenAL devices to the
// list; once per run, same result later.
bool EnableOpenALAudio();

enum { SOUND_LOOP = 1 };
// Loads a WAV (8/16-bit PCM, mono or stereo); 0 when missing or undecodable.
int LoadSound(const std::string& path, int flags = 0);

// A new idle channel, 0 when none can be had.
int AllocChannel();
// Prepares the sound paused from its start on the channel (a new one when
// channel is 0) and returns the channel.
int CueSound(int sound, int channel = 0);
int PlaySound(int sound, int channel = 0);
void SetChannelVolume(int channel, float volume);  // 0..1
void SetChannelPan(int channel, float pan);        // -1 left .. +1 right
void SetChannelRate(int channel, float rate);      // 1 = recorded pitch, 0 silent
// Starts the cued sound. The software mixer starts it a fixed latency after
// the call, at that place inside the buffer it mixes.
void ResumeChannel(int channel);
// The same for a start that fell due at dueMs on the MilliSecs clock: the
// latency counts from then, where the mixer can still place it (a due time
// still to come counts as now); else it starts as soon as it can.
void ResumeChannel(int channel, int dueMs);
void PauseChannel(int channel);
void StopChannel(int channel);  // the handle is released
bool ChannelPlaying(int channel);
