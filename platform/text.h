// Text and number helpers. Texts are std::string, one byte per character
// (Latin-1); positions count from 1.
#pragma once
#include <cstdint>
#include <string>

std::string Mid(const std::string& s, int pos, int length = -1);
std::string Left(const std::string& s, int n);
std::string Right(const std::string& s, int n);
// 1-based position of the first occurrence at or after start, 0 when absent;
// an empty needle is found at start.
int Instr(const std::string& s, const std::string& needle, int start = 1);
std::string Replace(const std::string& s, const std::string& from, const std::string& to);
std::string Trim(const std::string& s);  // removes codes 0..32 at both ends
std::string Upper(const std::string& s);
std::string Lower(const std::string& s);
int Asc(const std::string& s);  // first code, -1 for ""
std::string Chr(int code);      // low 8 bits
// Leading blanks, a sign, "$" hex or "%" binary, then digits up to the first
// other character; 0 when no digit follows. A number beyond the range, in
// any base, gives the nearest limit.
int ToInt(const std::string& s);
std::int64_t ToLong(const std::string& s);
double ToDouble(const std::string& s);
std::string Str(int value);
std::string Str(std::int64_t value);

// Trigonometry in degrees.
double Sin(double degrees);
double Cos(double degrees);
double Tan(double degrees);
double ATan2(double y, double x);  // degrees
double Sqr(double v);
