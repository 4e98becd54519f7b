#pragma once
// Output file names may carry a date/time picture between the first and the
// last "%" of the path (C:\Logs\out_%yyyyMMdd-HHmmss%.log). Finding the
// picture and the "L" for milliseconds is plain text work; the locale
// formatting of the picture is the host's and is passed in.
#include <string>

// Splits the path at its first and last "%"; false when it has none. With a
// single "%" the picture is empty.
bool splitDateTimePicture(const std::wstring& path, std::wstring& before, std::wstring& picture,
                          std::wstring& after);
// Every "L" of the picture becomes the milliseconds in decimal (7, 45, 312).
std::wstring withMilliseconds(const std::wstring& picture, unsigned milliseconds);

// Formats a picture (milliseconds already filled in) for one moment.
using PictureFormatter = std::wstring (*)(const std::wstring& picture, const void* moment);
// The path with its picture formatted and both "%" gone; unchanged without "%".
std::wstring expandDateTimeInPath(const std::wstring& path, unsigned milliseconds, PictureFormatter format,
                                  const void* moment);
