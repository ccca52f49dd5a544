// Display names of control codes, for the key-mode start prompt and the
// binding buttons of the options overlay.
#include <array>

#include "framework/framework.h"
#include "platform/text.h"

namespace {

// Built once, on the first call, then shared by reference. An empty string marks a code without a
// name, which is how KeyName knows to fall back to the sub-code.
const std::array<std::string, 256>& KeyTable() {
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t{};
    t[1] = "Left Mousebutton";
    t[2] = "Right Mousebutton";
    t[3] = "Middle Mousebutton";
    t[8] = "Backspace";
    t[9] = "Tab";
    t[12] = "Clear";
    t[13] = "Return";
    t[19] = "Pause";
    t[20] = "CapsLock";
    t[27] = "Escape";
    t[32] = "Space";
    t[33] = "Page Up";
    t[34] = "Page Down";
    t[35] = "End";
    t[36] = "Home";
    t[37] = "Left";
    t[38] = "Up";
    t[39] = "Right";
    t[40] = "Down";
    t[41] = "Select";
    t[42] = "Print";
    t[43] = "Execute";
    t[44] = "Screen";
    t[45] = "Insert";
    t[46] = "Delete";
    t[47] = "Help";
    for (int d = 0; d <= 9; ++d) {
      t[48 + d] = std::string(1, static_cast<char>('0' + d));
      t[96 + d] = t[48 + d];  // keypad digits read like the top row
    }
    // The loop fills 65 (A) to 90 (Z).
    for (int l = 0; l < 26; ++l) t[65 + l] = std::string(1, static_cast<char>('A' + l));
    t[91] = "Sys Left";
    t[92] = "Sys Right";
    t[106] = "*";
    t[107] = "+";
    t[109] = "-";
    t[110] = ".";
    t[111] = "/";
    // F1 lands in 112 and F12 in 123, just after the slash in 111.
    for (int f = 1; f <= 12; ++f) t[111 + f] = "F" + std::to_string(f);
    t[144] = "NumLock";
    t[145] = "ScrollLock";
    t[160] = "LShift";
    t[161] = "RShift";
    t[162] = "LControl";
    t[163] = "RControl";
    t[164] = "LAlt";
    t[165] = "RAlt";
    t[173] = "Mute";
    t[174] = "Volume Down";
    t[175] = "Volume Up";
    t[186] = ";";
    t[187] = "=";
    t[188] = ",";
    t[189] = "-";
    t[190] = ".";
    t[191] = "/";
    t[192] = "'";
    t[219] = "[";
    t[220] = "\\";
    t[221] = "]";
    t[222] = "#";
    t[223] = "`";
    t[226] = "\\";
    return t;
  }();
  return table;
}

}  // namespace

std::string KeyName(int code) {
  // The range test must come first, since joystick codes start at 300 and would index past the
  // table.
  if (code >= 0 && code <= 255 && !KeyTable()[code].empty()) return KeyTable()[code];
  // Everything else by its sub-code: joystick parts, and codes without a row.
  const int sub = JoySubOf(code);
  // The order must match the sub-codes: code 303 has sub-code 3 and reads "X+". The stick is not
  // named, so 353 on stick 2 reads the same.
  static const char* const axes[] = {"Y-", "Y+", "X-", "X+", "Z-", "Z+", "U-", "U+", "V-", "V+", "R-", "R+"};
  // A negative code leaves a negative remainder, which must not index the array.
  if (sub >= 0 && sub <= JOY_AXIS_LAST) return axes[sub];
  // Hat names repeat those of the arrow keys: 375, stick 2 with sub-code 25, reads "Right" just
  // like key 39.
  switch (sub) {
    case JOY_HAT_UP: return "Up";
    case JOY_HAT_LEFT: return "Left";
    case JOY_HAT_RIGHT: return "Right";
    case JOY_HAT_DOWN: return "Down";
    // Buttons show their number from 0, so code 335 reads "5". A sub-code between the axes and the
    // buttons that has no case above comes out negative.
    default: return Str(sub - JOY_BUTTON_FIRST);
  }
}
