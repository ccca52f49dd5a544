// Thin layer over OpenAL Soft for the audio layer's OpenAL drivers. All calls
// come from the game thread.
#pragma once
#include <string>
#include <vector>

#include "audio_mixer.h"

// Whether the default device opens, with the names of the devices OpenAL lists.
bool AL_Probe(std::vector<std::string>& deviceNames);
// Opens a device (empty name: the default one) and makes its context current.
bool AL_Start(const std::string& device);
void AL_Stop();

unsigned AL_NewSource();  // 0 when none can be had
void AL_DeleteSource(unsigned source);
unsigned AL_NewBuffer(const MixSound& sound);  // 0 on failure
void AL_DeleteBuffer(unsigned buffer);

// Puts the buffer on the source, stopped at its start.
void AL_Cue(unsigned source, unsigned buffer, bool loop);
void AL_Settings(unsigned source, float volume, float pan, float rate, bool stereo);
void AL_Play(unsigned source);
void AL_Pause(unsigned source);
// True once a started source has run to its end.
bool AL_Ended(unsigned source);
