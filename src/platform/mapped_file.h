#pragma once
// Reading a file's headers without a helper library: the whole file is
// mapped read-only and its bytes handed to a parser.
#include <windows.h>

#include <cstddef>

using MappedFileReader = bool (*)(const unsigned char* bytes, std::size_t size, void* context);

// False when the file cannot be opened, is empty or cannot be mapped;
// otherwise what `read` returns.
bool readMappedFile(const wchar_t* path, MappedFileReader read, void* context);
