#pragma once
// Output file names may carry a date/time picture between the first and the
// last "%" of the path (C:\Logs\out_%yyyyMMdd-HHmmss%.log). Finding the
// picture, its elements and the "L" for milliseconds is plain text
// work; the locale formatting of each run is the host's and is passed in.
#include <string>

// Splits the path at its first and last "%"; false when it has none. With a
// single "%" the picture is empty.
bool splitDateTimePicture(const std::wstring& path, std::wstring& before, std::wstring& picture,
                          std::wstring& after);
// Every "L" of the picture becomes the milliseconds in decimal (7, 45, 312).
std::wstring withMilliseconds(const std::wstring& picture, unsigned milliseconds);

// Pictures this long or longer stay as they are: their text could not fit
// the locale functions' buffer of this many characters.
constexpr size_t kPictureBufferChars = 260;

// The picture is formatted element by element, so that no formatted text
// (a "PM", a month name) is ever read as a picture again, and no locale
// function is handed more than one element: a group of one date letter
// (d M y g) or time letter (h H m s t) repeated, or text (quoted text, with
// its quotes, and any other characters). Returns the end of the element
// that starts at `start` (before the picture's end); `time` tells which
// function formats it (text goes to the time function, which only takes
// the quotes away).
size_t pictureElementEnd(const std::wstring& picture, size_t start, bool& time);

// Formats one element for one moment with the date or the time function;
// false when it cannot.
using PictureElementFormatter = bool (*)(const std::wstring& element, bool time, const void* moment,
                                         std::wstring& formatted);
// The path with its picture formatted and both "%" gone; unchanged without
// "%". A picture that cannot be formatted, or whose text would not fit the
// buffer either, keeps its text.
std::wstring expandDateTimeInPath(const std::wstring& path, unsigned milliseconds, PictureElementFormatter format,
                                  const void* moment);
