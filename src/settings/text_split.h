#pragma once
// Text splitting shared by the settings parser, the settings values and the
// command line.
#include <string>
#include <vector>

// Pieces between occurrences of a non-empty separator. A separator at the
// very end gives no empty last piece; pieces are not trimmed.
void splitBySeparator(const std::wstring& text, const std::wstring& separator,
                      std::vector<std::wstring>& pieces);

// Appends the tokens of a command line: spaces separate, a token that starts
// with a double quote runs to the next double quote (quotes removed).
void splitCommandLine(const std::wstring& text, std::vector<std::wstring>& tokens);

// Removes white space (the wide-character space class) at both ends.
void trimWhitespace(std::wstring& text);
bool isWhitespace(wchar_t c);
