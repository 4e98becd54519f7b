#pragma once
// The sections that several readers of the settings share, defined once so
// that the image holds each name once.
extern const wchar_t kRuntimeSection[];      // "Java Runtime Environment"
extern const wchar_t kApplicationSection[];  // "Application"
