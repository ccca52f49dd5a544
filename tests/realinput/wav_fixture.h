// What the audio tests share: small WAV files they write themselves, and a wait.
#pragma once
#include <functional>
#include <string>

// A temporary folder removed at exit, with a trailing '/'.
std::string TempAudioDir();
// 16-bit PCM mono at 44100 Hz: a tone of the given length in milliseconds.
std::string WriteToneWAV(const std::string& name, int milliseconds);
// A file that is no WAV at all.
std::string WriteJunkFile(const std::string& name);
// Milliseconds until pred held, or -1 when it did not within limit.
int MsUntil(const std::function<bool()>& pred, int limit);
// The limit for a sound to end: a busy host runs the mixer late, never early.
constexpr int kEndBound = 30000;
