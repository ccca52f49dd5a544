// The note alphabet: two piano-like keyboard row pairs, "q" the reference.
#include "musicgen/musicgen.h"
#include "platform/text.h"

namespace {

struct Note {
  char key;
  float rate;
};

// From 11 semitones below "q" to 19 above; "z" is the rest.
constexpr Note kNotes[] = {
    {'z', 0.0f},   {'s', 0.5295f}, {'x', 0.561f}, {'d', 0.5945f}, {'c', 0.63f},  {'v', 0.6675f}, {'g', 0.707f},
    {'b', 0.749f}, {'h', 0.7935f}, {'n', 0.841f}, {'j', 0.891f},  {'m', 0.944f}, {'q', 1.0f},    {'2', 1.059f},
    {'w', 1.122f}, {'3', 1.189f},  {'e', 1.26f},  {'r', 1.335f},  {'5', 1.414f}, {'t', 1.498f},  {'6', 1.587f},
    {'y', 1.682f}, {'7', 1.782f},  {'u', 1.888f}, {'i', 2.0f},    {'9', 2.118f}, {'o', 2.244f},  {'0', 2.378f},
    {'p', 2.52f},  {'[', 2.67f},   {'=', 2.828f}, {']', 2.996f},
};

}  // namespace

float QelM_NoteVal(const std::string& note) {
  if (note.size() != 1) return 0.0f;
  const char c = Lower(note)[0];
  for (const Note& n : kNotes)
    if (n.key == c) return n.rate;
  return 0.0f;
}
