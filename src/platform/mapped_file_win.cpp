/*
 * Opens, measures and maps a file, then runs the caller's parser on the bytes; the owners undo
 * each step on every way out.
 */
#include "platform/mapped_file.h"

#include "platform/owned_handle.h"

bool readMappedFile(const wchar_t* path, MappedFileReader read, void* context) {
    KernelHandle file(
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    LARGE_INTEGER size;
    // An empty file cannot be mapped, so it is turned away here.
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart == 0) return false;
    KernelHandle mapping(CreateFileMappingW(file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    if (!mapping) return false;
    MappedView view(MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0));
    if (!view) return false;
    // The view is unmapped on return, so `read` must copy whatever it wants to keep.
    return read(static_cast<const unsigned char*>(view.get()), static_cast<std::size_t>(size.QuadPart), context);
}
