// render_song FILES_GAME_DIR NAME SEED SECONDS OUT.wav: a song as the game
// would play it, mixed offline, to listen to.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/settings.h"
#include "musicgen/musicgen.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "render.h"
#include "support/state.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: render_song GAME_DIR NAME SEED SECONDS OUT.wav\n");
    return 2;
  }
  support::FreshState();
  // The bank is read from the current folder's "music/", so this has to come before the first
  // load.
  if (!ChangeDir(argv[1])) return 1;
  Options[OPT_MASTER_VOLUME] = Options[OPT_MUSIC_VOLUME] = 50;
  // The sections of the first patterns, as the generator draws them.
  QelM_Load();
  QelM_NewSong(argv[2], std::atoi(argv[3]), 125);
  // A pattern is 64 rows of 62 ms, or 3.968 s, so 60 seconds walks through 16 patterns, the last
  // one only partly heard.
  for (int k = 0; k < std::atof(argv[4]) / 3.968; ++k) {
    // Printing at the first pattern only lists a section once, however many patterns it spans.
    if (QelM_PatternAt == 1)
      std::printf(
          "pattern %d: chord \"%s\" samples %d %d %d, open %d%d%d%d%d ahead %d%d%d%d%d go %d%d%d%d%d\n"
          "  A \"%s\"\n  B \"%s\"\n  bass \"%s\"\n  lead \"%s\"\n  acc \"%s\"\n",
          QelM_SongAt, QelM_Chord.c_str(), QelM_PatternUse[1], QelM_PatternUse[2], QelM_PatternUse[3], !QelM_Mute[0],
          !QelM_Mute[1], !QelM_Mute[2], !QelM_Mute[3], !QelM_Mute[4], !QelM_MuteAhead[0], !QelM_MuteAhead[1],
          !QelM_MuteAhead[2], !QelM_MuteAhead[3], !QelM_MuteAhead[4], QelM_MuteAheadGo[0], QelM_MuteAheadGo[1],
          QelM_MuteAheadGo[2], QelM_MuteAheadGo[3], QelM_MuteAheadGo[4], QelM_DrumloopA.c_str(), QelM_DrumloopB.c_str(),
          QelM_BassBeat.c_str(), QelM_MelodyBeat.c_str(), QelM_MelodyBeatB.c_str());
    QelM_NextPattern();
  }
  // RenderSong loads the bank and starts the song afresh from the same name, seed and tempo, so
  // having stepped through the patterns above does not shift what is rendered.
  auto r = musictest::RenderSong(argv[2], std::atoi(argv[3]), 125, std::atof(argv[4]));
  std::printf("%zu notes\n", r.noteTimes.size());
  return musictest::WriteStereoWav(argv[5], r) ? 0 : 1;
}
