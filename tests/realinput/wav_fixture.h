// Small WAV files written by the audio tests themselves.
#pragma once
#include <string>

// A temporary folder removed at exit, with a trailing '/'.
std::string TempAudioDir();
// 16-bit PCM mono at 44100 Hz: a tone of the given length in milliseconds.
std::string WriteToneWAV(const std::string& name, int milliseconds);
// A file that is no WAV at all.
std::string WriteJunkFile(const std::string& name);
