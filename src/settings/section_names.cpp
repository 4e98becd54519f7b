/*
 * Defines two shared names; the header's extern declarations give these const arrays external
 * linkage.
 */
#include "settings/section_names.h"

const wchar_t kRuntimeSection[] = L"Java Runtime Environment";
const wchar_t kApplicationSection[] = L"Application";
