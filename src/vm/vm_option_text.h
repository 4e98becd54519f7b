#pragma once
// The Windows services behind the option assembly: environment references,
// the memory figures, and the narrowing of options to the thread's code page.
#include <string>

#include "vm/memory_options.h"

// Replaces %name% references of defined variables in place; undefined ones
// stay as written. Texts of any length are expanded whole.
void expandEnvironment(std::wstring& text);

// Total physical memory and free address space as the system reports them.
MemoryFigures currentMemoryFigures();

// True when the text comes back unchanged from the thread's code page.
bool carriedByThreadCodePage(const std::wstring& text);

// The short (8.3) form of an existing path when that one is carried by the
// thread's code page; otherwise the path unchanged.
std::wstring carriableShortPath(const std::wstring& path);

// An option whose value is a ";"-separated path list ("-Djava.class.path=",
// "-Djava.library.path="), narrowed to the thread's code page with each
// path that the code page cannot carry in its short form.
std::string pathListOption(const std::wstring& name, const std::wstring& paths);
