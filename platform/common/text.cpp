// Text and number helpers on byte strings (one Latin-1 character per byte).
#include "platform/text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

namespace {

// Control characters count as blank along with the space. The unsigned parameter keeps bytes from
// 128 up, the Latin-1 no-break space among them, from passing as blank.
bool IsBlank(unsigned char c) { return c <= 32; }

// Shared by ToInt and ToLong. A number beyond the target's range, in any
// base, is held at the nearest limit.
template <class T>
T ParseSaturated(const std::string& s) {
  using U = std::make_unsigned_t<T>;
  size_t i = 0, n = s.size();
  while (i < n && IsBlank(static_cast<unsigned char>(s[i]))) ++i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  unsigned base = 10;
  if (i < n && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i < n && s[i] == '%') {
    base = 2;
    ++i;
  }
  // the magnitude may reach one past the largest value when negative
  const U limit = static_cast<U>(std::numeric_limits<T>::max()) + (negative ? 1u : 0u);
  U value = 0;
  for (; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    unsigned digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else break;
    // A digit too large for the base ends the number as any other character does, so "%102" reads
    // as binary 10 and gives 2.
    if (digit >= base) break;
    // Tested before multiplying, so value never wraps. For "2147483648" as 32 bits, value is
    // 214748364 at the last digit and (2147483647 - 8) / 10 is 214748363, so the limit is taken.
    // Further digits leave it there.
    if (value > (limit - digit) / base) value = limit;
    else value = static_cast<U>(value * base + digit);
  }
  // The magnitude of the smallest value does not fit in T, so that case is returned directly and
  // not negated.
  if (negative) return value == limit ? std::numeric_limits<T>::min() : -static_cast<T>(value);
  return static_cast<T>(value);
}

}  // namespace

// Positions count from 1, and a negative length means everything to the end. A start before 1 uses
// up length on the places that are not there: Mid("hello", -1, 4) loses two and gives "he".
std::string Mid(const std::string& s, int pos, int length) {
  // Widened so that 1 - start cannot overflow even for the lowest int.
  long long start = pos;
  long long len = length;
  if (start < 1) {
    if (len >= 0) len -= 1 - start;
    // A length that was given and is now used up must stop here, or its negative value would be
    // taken below as "to the end".
    if (len == 0 || (len < 0 && length >= 0)) return "";
    start = 1;
  }
  long long size = static_cast<long long>(s.size());
  if (start > size) return "";
  long long rest = size - (start - 1);
  if (len < 0 || len > rest) len = rest;
  return s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(len));
}

// substr cuts the count to what is there, so a large n gives the whole string.
std::string Left(const std::string& s, int n) {
  if (n <= 0) return "";
  return s.substr(0, static_cast<size_t>(n));
}

std::string Right(const std::string& s, int n) {
  if (n <= 0) return "";
  size_t k = static_cast<size_t>(n);
  // Without this test the subtraction below would wrap for a k longer than the string.
  if (k >= s.size()) return s;
  return s.substr(s.size() - k);
}

// Returns a position counted from 1, with 0 for not found. An empty needle is found at start
// itself, even beyond the end of the string.
int Instr(const std::string& s, const std::string& needle, int start) {
  if (start < 1) start = 1;
  if (needle.empty()) return start;
  size_t from = static_cast<size_t>(start) - 1;
  if (from >= s.size()) return 0;
  size_t at = s.find(needle, from);
  if (at == std::string::npos) return 0;
  return static_cast<int>(at) + 1;
}

std::string Replace(const std::string& s, const std::string& from, const std::string& to) {
  // An empty pattern matches everywhere without moving i forward, so the loop would never end.
  if (from.empty()) return s;
  std::string out;
  size_t i = 0;
  while (true) {
    size_t at = s.find(from, i);
    if (at == std::string::npos) break;
    out.append(s, i, at - i);
    out += to;
    // The search goes on behind the match in the source, so inserted text is never searched again:
    // "aaa" with "aa" replaced by "b" gives "ba".
    i = at + from.size();
  }
  out.append(s, i, std::string::npos);
  return out;
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && IsBlank(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// Only a to z change, whatever the locale; accented Latin-1 letters stay as they are.
std::string Upper(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string Lower(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The unsigned cast gives 128..255 for high bytes, which keeps -1 free to mean an empty string.
int Asc(const std::string& s) { return s.empty() ? -1 : static_cast<unsigned char>(s[0]); }

// Only the low eight bits count, so 256 gives a zero byte, and the result is one byte long even
// then.
std::string Chr(int code) { return std::string(1, static_cast<char>(static_cast<unsigned>(code) & 0xFFu)); }

int ToInt(const std::string& s) { return ParseSaturated<std::int32_t>(s); }

std::int64_t ToLong(const std::string& s) { return ParseSaturated<std::int64_t>(s); }

// Marks out the longest valid number by hand, then converts just that part. The sign is taken off
// first because from_chars refuses a leading plus.
double ToDouble(const std::string& s) {
  size_t i = 0, n = s.size();
  while (i < n && IsBlank(static_cast<unsigned char>(s[i]))) ++i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  auto digit = [&](size_t k) { return k < n && s[k] >= '0' && s[k] <= '9'; };
  size_t b = i;
  bool any = false;
  while (digit(i)) ++i, any = true;
  if (i < n && s[i] == '.') {
    ++i;
    while (digit(i)) ++i, any = true;
  }
  // One digit on either side of the point is enough, so "5." and ".5" are numbers, while "." and
  // words such as "inf" give 0.
  if (!any) return 0.0;
  // An exponent counts only when digits follow it.
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    // k looks ahead and i moves only once a digit is found, so "2e+" is still read as 2.
    size_t k = i + 1;
    if (k < n && (s[k] == '+' || s[k] == '-')) ++k;
    if (digit(k)) {
      i = k;
      while (digit(i)) ++i;
    }
  }
  double v = 0.0;
  auto r = std::from_chars(s.data() + b, s.data() + i, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // from_chars leaves v alone; tell overflow from underflow by the exponent
    bool tiny = false;
    for (size_t k = b; k < i; ++k)
      if ((s[k] == 'e' || s[k] == 'E') && k + 1 < i && s[k + 1] == '-') tiny = true;
    v = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (r.ec != std::errc()) {
    v = 0.0;
  }
  return negative ? -v : v;
}

std::string Str(int value) { return std::to_string(value); }
std::string Str(std::int64_t value) { return std::to_string(value); }

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
}

double Sin(double degrees) { return std::sin(degrees * kDegToRad); }
double Cos(double degrees) { return std::cos(degrees * kDegToRad); }
double Tan(double degrees) { return std::tan(degrees * kDegToRad); }
// The result is in degrees, -180 to 180, with y given first: ATan2(1, 0) is 90.
double ATan2(double y, double x) { return std::atan2(y, x) / kDegToRad; }
// A negative argument gives NaN.
double Sqr(double v) { return std::sqrt(v); }
