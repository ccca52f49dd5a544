/*
 * Turns the headless platform's log of sound calls into audio. The player runs on a virtual clock,
 * and after each tick the new log entries are replayed into a small model of channels: loads
 * decode samples, cue, volume, pan and rate calls gather settings, a resume turns those settings
 * into a note, and a stop gives that note its end. Mixing waits until the run is over, because a
 * note's length is known only once its stop or the end of the render is reached. The float result
 * can then be written out as a 16-bit WAV.
 */
#include "render.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>

#include "audio_mixer.h"
#include "musicgen/musicgen.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "wavio.h"

namespace musictest {
namespace {

struct Pending {
  int sound = 0;
  float volume = 1, pan = 0, rate = 1;
};

struct Note {
  MixVoice voice;
  // A stop of -1 means no stop was logged, so the note may sound until the render ends.
  long long start = 0, stop = -1;  // frames
};

}  // namespace

Rendered RenderSong(const std::string& name, int seed, int tempo, double seconds, int frameMs) {
  Rendered out;
  std::map<int, std::shared_ptr<MixSound>> sounds;
  std::map<int, Pending> cued;
  std::map<int, size_t> sounding;  // channel -> note index
  std::vector<Note> notes;

  headless::ClearSoundCalls();
  QelM_Load();
  const int start = MilliSecs();
  QelM_NewSong(name, seed, tempo);
  size_t seen = 0;
  auto take = [&](int now) {
    const auto& calls = headless::SoundCalls();
    // Widened before multiplying: in 32 bits, milliseconds times 44100 would overflow after about
    // 48 seconds.
    const long long called = static_cast<long long>(now - start) * out.rate / 1000;
    for (; seen < calls.size(); ++seen) {
      const auto& c = calls[seen];
      // a note handed its row's due time starts then, as the mixer places it
      const int at = c.op == "resume" && c.dueMs >= 0 && c.dueMs < now ? c.dueMs : now;
      // With a start of 1000, a row due at 1250 but played at 1264 begins at 250 * 44100 / 1000 =
      // frame 11025.
      const long long frame = c.op == "resume" ? static_cast<long long>(at - start) * out.rate / 1000 : called;
      if (c.op == "load" && c.sound) {
        DecodedSound d;
        if (!DecodeWAVFile(c.text, d)) continue;
        auto s = std::make_shared<MixSound>();
        s->rate = d.rate;
        s->channels = d.channels;
        s->samples = MixSamples(d.samples);
        sounds[c.sound] = s;
      } else if (c.op == "cue" && c.channel) {
        // A new cue puts volume, pan and rate back to their defaults, so nothing carries over from
        // the channel's previous note.
        cued[c.channel] = Pending{c.sound};
      } else if (c.op == "volume") {
        cued[c.channel].volume = c.value;
      } else if (c.op == "pan") {
        cued[c.channel].pan = c.value;
      } else if (c.op == "rate") {
        cued[c.channel].rate = c.value;
      } else if (c.op == "resume" && cued.count(c.channel)) {
        const Pending& p = cued[c.channel];
        Note n;
        n.voice.sound = sounds[p.sound];
        n.voice.volume = MixClampVolume(p.volume);
        n.voice.pan = MixClampPan(p.pan);
        n.voice.rate = MixClampRate(p.rate);
        n.start = frame;
        sounding[c.channel] = notes.size();
        notes.push_back(n);
        out.noteTimes.push_back(static_cast<double>(at - start) / 1000.0);
      } else if (c.op == "stop" && sounding.count(c.channel)) {
        notes[sounding[c.channel]].stop = frame;
        sounding.erase(c.channel);
      }
    }
  };
  take(start);
  const int frames = static_cast<int>(seconds * 1000 / frameMs);
  for (int f = 0; f < frames; ++f) {
    headless::AdvanceClock(frameMs);
    QelM_Play();
    take(MilliSecs());
    // Keeps the log small on long renders. It is cleared only after take has read it, and seen
    // must return to 0 with it or later calls would be skipped.
    if (headless::SoundCalls().size() > 100000) {
      headless::ClearSoundCalls();
      seen = 0;
    }
  }

  const long long total = static_cast<long long>(seconds * out.rate);
  out.stereo.assign(static_cast<size_t>(total) * 2, 0.0f);
  for (Note& n : notes) {
    if (!n.voice.sound || n.start >= total) continue;
    long long end = n.stop < 0 ? total : std::min(n.stop, total);
    if (end > n.start)
      MixVoiceInto(n.voice, out.stereo.data() + 2 * n.start, static_cast<int>(end - n.start), out.rate);
  }
  return out;
}

bool WriteStereoWav(const std::string& path, const Rendered& r) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  auto u32 = [&](std::uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [&](std::uint16_t v) { std::fwrite(&v, 2, 1, f); };
  const std::uint32_t bytes = static_cast<std::uint32_t>(r.stereo.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  u32(36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);
  u16(2);
  u32(static_cast<std::uint32_t>(r.rate));
  u32(static_cast<std::uint32_t>(r.rate * 4));
  u16(4);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(bytes);
  for (float v : r.stereo) {
    // Overlapping notes can add up beyond 1, and without the clamp the 16-bit cast would wrap: 1.5
    // becomes 32767 here.
    float c = v > 1 ? 1 : (v < -1 ? -1 : v);
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767))));
  }
  return std::fclose(f) == 0;
}

}  // namespace musictest
