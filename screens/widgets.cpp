// The overlay's three widgets: percentage slider, binding button and
// multi-state icon button. Each call draws the widget and handles its input.
#include <algorithm>
#include <array>
#include <cstdint>

#include "framework/assets.h"
#include "framework/frame.h"
#include "framework/framework.h"
#include "framework/settings.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/text.h"
#include "screens/screens.h"

namespace {

constexpr int kSheetFrames = 64;

// x + offset for drawing, kept in int range whatever a damaged setting holds.
int Offset(int x, std::int64_t offset) {
  const std::int64_t v = static_cast<std::int64_t>(x) + offset;
  return static_cast<int>(std::clamp<std::int64_t>(v, -1000000, 1000000));
}

// The icon a button shows for base + value; a sum beyond the sheet falls back
// to the base picture, or to none when the base itself lies outside.
int SheetFrame(int base, int value) {
  const std::int64_t f = static_cast<std::int64_t>(base) + value;
  if (f >= 0 && f < kSheetFrames) return static_cast<int>(f);
  if (base >= 0 && base < kSheetFrames) return base;
  return -1;
}

enum class Anchor { Centre, Corner };
struct Look {
  int frame;  // -1 draws nothing
  Anchor anchor;
};

Look BindingLook(int code) {
  if (code == 0) return {3, Anchor::Centre};
  // 9 can come from a settings file; it is shown by name, though it never fires.
  if (code == 9 || (code >= 10 && code <= 254)) return {3, Anchor::Centre};
  if (code >= JOY_CODE_FIRST) {
    const int m = JoySubOf(code);
    if (m <= JOY_AXIS_LAST) return {9, Anchor::Corner};
    if (m >= JOY_HAT_UP && m <= JOY_HAT_LAST) return {8, Anchor::Corner};
    if (m >= JOY_BUTTON_FIRST) return {10, Anchor::Centre};
  }
  return {-1, Anchor::Centre};
}

// Codes a binding may take from GetKey: keys 10..254 and joystick inputs.
bool Bindable(int code) { return (code >= 10 && code <= 254) || code >= JOY_CODE_FIRST; }

}  // namespace

int OptionSlider(int value, int x, int y, const std::string& label) {
  const int s = value;
  SetCol(80, 255, 80);
  SetSize(3.1f, 1.5f);
  drawimg(CommonIcons, x - 2, y, 21, BUDGET_SPRITES);
  drawimg(CommonIcons, x + 48, y, 22, BUDGET_SPRITES);
  SetCol(255, 80, 80);
  SetSize(1, 1.5f);
  drawimg(CommonIcons, Offset(x, static_cast<std::int64_t>(s) - 9), y, 23, BUDGET_SPRITES);
  SetCol(80, 180, 255);
  if (Mousein(x - 2, y - 4, 100, 24) == 1 && MouseDown(1)) value = mx - (x - 2);
  SetSize(1, 1);
  Text(x, y + 20, label + " : " + Str(value), ALIGN_START, ALIGN_START);
  return value;
}

int ControlButton(int slot, int x, int y) {
  if (slot < 0 || slot >= static_cast<int>(KeyV.size())) return 0;
  const int& binding = KeyV[static_cast<std::size_t>(slot)];
  const int b0 = binding;
  bool lit = false;
  if (Mousein(x, y, 48, 48) == 1 && optin >= 0) {
    lit = true;
    const int c = GetKey();
    if (Bindable(c)) BindControl(slot, c);
    else if (c == KEY_BACKSPACE) BindControl(slot, 0);
  }
  if (key(binding) == 1) lit = true;

  const Look look = BindingLook(b0);
  if (look.frame < 0) return 0;
  SetSize(3, 3);
  GlowImg(CommonIcons, x, y, look.frame, CommonIconsF, 1.1f, lit ? 1.0f : 0.0f);
  SetSize(1, 1);
  const std::string name = binding == 0 ? "?!" : KeyName(binding);
  if (look.anchor == Anchor::Centre) Text(x + 24, y + 24, name, ALIGN_CENTRE, ALIGN_CENTRE);
  else Text(x, y, name, ALIGN_CENTRE, ALIGN_CENTRE);
  return 0;
}

int OptionButton(int opt, int x, int y, int icon, std::string t0, std::string t1, std::string t2, std::string t3,
                 std::string t4, std::string t5) {
  if (opt < 0 || opt >= static_cast<int>(Options.size())) return 0;
  std::array<std::string, 6> t = {std::move(t0), std::move(t1), std::move(t2),
                                  std::move(t3), std::move(t4), std::move(t5)};
  if (t[0] == "AUDIO") {
    const std::size_t n = std::min<std::size_t>(AuxDrivers.size(), t.size());
    for (std::size_t k = 0; k < n; ++k) t[k] = "Audio Driver|" + AuxDrivers[k];
  }
  const int v = Options[static_cast<std::size_t>(opt)];
  int states = 1;
  for (int k = 1; k <= 5; ++k)
    if (!t[static_cast<std::size_t>(k)].empty()) states = k + 1;
  const std::string& label =
      v >= 1 && v <= 5 && !t[static_cast<std::size_t>(v)].empty() ? t[static_cast<std::size_t>(v)] : t[0];

  const int top = Offset(y, optin);
  SetSize(1, 1);
  SetImageFont(Font[2]);
  std::string first = label;
  if (label.find('|') != std::string::npos) {
    first = SplitText(label, "|", 1, 0);
    Text(x + 38, top + 8, first, ALIGN_START, ALIGN_CENTRE);
    Text(x + 38, top + 24, SplitText(label, "|", 2, 0), ALIGN_START, ALIGN_CENTRE);
  } else {
    Text(x + 38, top + 16, label, ALIGN_START, ALIGN_CENTRE);
  }
  const bool over = Mousein(x, top, TextWidth(first) + 38, 32) == 1;

  SetSize(2, 2);
  const int frame = SheetFrame(icon, v);
  if (!over) {
    if (frame >= 0) drawimg(CommonIcons, x, top, frame, BUDGET_SPRITES);
    return 0;
  }
  if (frame >= 0) GlowImage(CommonIcons, x, top, frame, CommonIconsF, 1.1f, 0.8f);
  if (mh1 != 0) {
    // The next state by the remainder, never negative, so the slot always
    // names a state (and a driver index always one of the list's).
    const std::int64_t next = (static_cast<std::int64_t>(v) + 1) % states;
    SetOption(opt, static_cast<int>(next < 0 ? next + states : next));
  }
  return 1;
}
