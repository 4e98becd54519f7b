#pragma once
// Dialog 231: an uncaught Java exception's stack trace, with the choice to
// ignore it or to stop the application.
#include <string>

// True when the user chose Stop (also when the dialog cannot be shown),
// false for Ignore.
bool showJavaExceptionReport(const std::wstring& trace);
