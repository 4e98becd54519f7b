#pragma once
// The two sides of the single-instance channel share these.
#include <string>

class Launcher;

// A later start, holding the hand-over lock: writes its arguments into the
// block, tells the first instance, and waits until they have been copied
// out (or the first instance has ended). False when they do not fit or
// the first instance cannot be told.
bool handOverArguments(Launcher& launcher, const std::wstring& name);
