// Virtual clock and the scripted callbacks keyed by frame or by time.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "calendar.h"
#include "headless.h"
#include "internal.h"
#include "platform/clock.h"

namespace {

struct Pending {
  int when;         // frame or ms
  long long order;  // scheduling order among equal keys
  std::function<void()> fn;
};

struct ClockState {
  int now = 0;
  int busyReads = 0;  // consecutive MilliSecs() reads with nothing else happening
  int frame = 0;
  long long nextOrder = 0;
  bool running = false;  // callbacks are being run; nested queries do not re-enter
  std::vector<Pending> atFrame, atTime;
  std::vector<std::function<void(int)>> onFlip;
  std::function<int(int)> frameCost;
  std::string date, time;
} clk;

constexpr int kReadsPerStep = 8;

// Past 2^31 - 1 the clock wraps to negative values as a 32-bit system
// counter would; it never stops, so no wait can hang on it.
int Wrapped(int now, int ms) {
  return static_cast<int>(static_cast<std::uint32_t>(now) + static_cast<std::uint32_t>(ms));
}

// Takes the due entries out first, so callbacks may schedule more.
std::vector<Pending> TakeDue(std::vector<Pending>& list, int limit) {
  std::vector<Pending> due;
  // queries come in the hundreds per frame; most find nothing due
  if (std::none_of(list.begin(), list.end(), [&](const Pending& p) { return p.when <= limit; })) return due;
  auto it = std::stable_partition(list.begin(), list.end(), [&](const Pending& p) { return p.when > limit; });
  due.assign(std::make_move_iterator(it), std::make_move_iterator(list.end()));
  list.erase(it, list.end());
  std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.when != b.when ? a.when < b.when : a.order < b.order;
  });
  return due;
}

// A callback that ends the program (ProgramEnded) leaves the rest scheduled.
void RunList(std::vector<Pending>& list, int limit) {
  std::vector<Pending> due = TakeDue(list, limit);
  size_t i = 0;
  try {
    for (; i < due.size(); ++i) due[i].fn();
  } catch (...) {
    list.insert(list.end(), std::make_move_iterator(due.begin() + static_cast<std::ptrdiff_t>(i) + 1),
                std::make_move_iterator(due.end()));
    throw;
  }
}

void Insert(std::vector<Pending>& list, int when, std::function<void()> fn) {
  if (fn) list.push_back(Pending{when, clk.nextOrder++, std::move(fn)});
}

}  // namespace

namespace headless::detail {

int Now() { return clk.now; }

// Only a real step counts as "something happening": a loop of Delay(0) or of
// zero-cost flips around its clock reads must still see the clock move.
void Advance(int ms) {
  if (ms <= 0) return;
  clk.now = Wrapped(clk.now, ms);
  clk.busyReads = 0;
}

void RunDue() {
  if (clk.running) return;
  clk.running = true;
  struct Done {
    ~Done() { clk.running = false; }
  } done;  // a callback may throw ProgramEnded
  RunList(clk.atFrame, clk.frame);
  RunList(clk.atTime, clk.now);
}

void NoteFlip(int frame) {
  clk.frame = frame;
  auto callbacks = clk.onFlip;  // a callback may add another
  for (auto& fn : callbacks) fn(frame);
  RunDue();
}

int FrameCostOf(int draws) { return clk.frameCost ? clk.frameCost(draws) : 0; }

void ResetClock() { clk = ClockState{}; }

}  // namespace headless::detail

int MilliSecs() {
  if (++clk.busyReads >= kReadsPerStep) {
    clk.busyReads = 0;
    clk.now = Wrapped(clk.now, 1);
  }
  headless::detail::RunDue();
  return clk.now;
}

void Delay(int ms) {
  headless::detail::Advance(ms);
  headless::detail::RunDue();
}

std::string CurrentDate() { return clk.date.empty() ? FormatCalendarDate(LocalCalendarNow()) : clk.date; }
std::string CurrentTime() { return clk.time.empty() ? FormatCalendarTime(LocalCalendarNow()) : clk.time; }

namespace headless {

void SetClock(int ms) {
  clk.now = ms;
  clk.busyReads = 0;
}
void AdvanceClock(int ms) { detail::Advance(ms); }
void SetFrameCost(std::function<int(int)> cost) { clk.frameCost = std::move(cost); }
void SetCalendar(const std::string& date, const std::string& time) {
  clk.date = date;
  clk.time = time;
}
int FrameCount() { return clk.frame; }

int ClockNow() { return clk.now; }
void AtFrame(int frame, std::function<void()> fn) { Insert(clk.atFrame, frame, std::move(fn)); }
void AtTime(int ms, std::function<void()> fn) { Insert(clk.atTime, ms, std::move(fn)); }
void OnFlip(std::function<void(int)> fn) {
  if (fn) clk.onFlip.push_back(std::move(fn));
}

}  // namespace headless
