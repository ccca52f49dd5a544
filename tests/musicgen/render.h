// Plays a song on the headless clock and mixes the notes it starts offline,
// with the software mixer's own arithmetic, into a stereo buffer.
#pragma once
#include <string>
#include <vector>

namespace musictest {

struct Rendered {
  int rate = 44100;
  std::vector<float> stereo;      // interleaved left, right
  std::vector<double> noteTimes;  // seconds after the song start of every note started
};

// Loads the bank from the current folder's "music/", starts the song and
// calls QelM_Play once every frameMs of virtual time for the given seconds.
Rendered RenderSong(const std::string& name, int seed, int tempo, double seconds, int frameMs = 16);

// 16-bit stereo WAV.
bool WriteStereoWav(const std::string& path, const Rendered& r);

}  // namespace musictest
