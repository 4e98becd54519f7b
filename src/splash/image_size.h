#pragma once
// The pixel size an image file declares in its header, read before any
// decoder is asked to render it: a splash image larger than the screen is
// never rendered (its bitmap alone could take gigabytes).
#include <cstddef>

// PNG (IHDR), GIF (logical screen), BMP (info header or a later one; a
// negative height is a top-down image) and JPEG (the first frame header).
// False for other formats, the old BMP core header, and a file cut short
// before the size (any file under 26 bytes but a JPEG).
bool imageSizeOf(const unsigned char* file, std::size_t length, unsigned& width, unsigned& height);

// Whether the image file's header declares a size larger than the screen,
// given as its width and height (int[2]). False for a header this cannot
// read: the renderer then decides. Its form suits readMappedFile.
bool exceedsScreen(const unsigned char* file, std::size_t length, void* screen);
