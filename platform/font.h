// TrueType fonts rendered through FreeType. Handles are ints; 0 = built-in font.
#pragma once
#include <string>

enum { BOLDFONT = 1, ITALICFONT = 2, SMOOTHFONT = 4 };

// Loads a font at a pixel size; 0 when missing or unreadable.
int LoadImageFont(const std::string& path, int pixelSize, int style = SMOOTHFONT);
// A handle that names no font selects the built-in font.
void SetImageFont(int font);
int GetImageFont();
// Sum of the advances of the characters that have a glyph, truncated to a whole
// unit after each addition; unscaled. Text is one byte per character (Latin-1).
int TextWidth(const std::string& text);
// The current font's line height, whatever the text; unscaled.
int TextHeight(const std::string& text);
