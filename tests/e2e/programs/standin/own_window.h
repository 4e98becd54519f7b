#pragma once
#include <string>

// Waits until this process shows a visible top-level window of the class
// (at most `longestMillis`; 0 looks once) and the window's thread has
// answered a message, so the window has painted; returns at once for an
// empty name. Lets a test be sure the launcher's splash is up before the
// program goes on. Records "window <class> <width>x<height>" of the window
// found ("none" when none).
void waitForOwnWindow(const std::u16string& className, long long longestMillis);
