#include "splash/splash_image.h"

#include <cstdlib>
#include <cstring>

#include "platform/owned_gdi_object.h"

namespace {

// The flat API's handles are opaque pointers; its results are Status codes
// (0 is Ok). Every entry point is __stdcall.
using GpImage = void;
using GpGraphics = void;
using GpImageAttributes = void;

// Passed straight to GdiplusStartup, so the order and types of the fields must match the library's
// own structure.
struct StartupInput {
    UINT32 version;
    void* debugEventCallback;
    BOOL suppressBackgroundThread;
    BOOL suppressExternalCodecs;
};

using Startup = int(WINAPI*)(ULONG_PTR*, const StartupInput*, void*);
using CreateBitmapFromFile = int(WINAPI*)(const wchar_t*, GpImage**);
using GetImageSize = int(WINAPI*)(GpImage*, UINT*);
using CreateFromHdc = int(WINAPI*)(HDC, GpGraphics**);
using SetInterpolationMode = int(WINAPI*)(GpGraphics*, int);
using CreateImageAttributes = int(WINAPI*)(GpImageAttributes**);
using SetImageAttributesWrapMode = int(WINAPI*)(GpImageAttributes*, int, DWORD, BOOL);
using DrawImageRectRectI = int(WINAPI*)(GpGraphics*, GpImage*, int, int, int, int, int, int, int, int, int,
                                        const GpImageAttributes*, void*, void*);
using Dispose = int(WINAPI*)(void*);

// Looked up in this order, each name after "Gdip" (which all of them start
// with); the indices below name them.
const char kEntryNames[] =
    "lusStartup\0CreateBitmapFromFile\0GetImageWidth\0GetImageHeight\0CreateFromHDC\0"
    "SetInterpolationMode\0CreateImageAttributes\0SetImageAttributesWrapMode\0DrawImageRectRectI\0"
    "DisposeImageAttributes\0DeleteGraphics\0DisposeImage";
// The order must match kEntryNames exactly, since a position there becomes an index here.
// kEntryCount stays last: it sizes the table and ends the binding loop.
enum Entry {
    kStartup, kCreateBitmapFromFile, kGetImageWidth, kGetImageHeight, kCreateFromHdc,
    kSetInterpolationMode, kCreateImageAttributes, kSetImageAttributesWrapMode, kDrawImageRectRectI,
    kDisposeImageAttributes, kDeleteGraphics, kDisposeImage, kEntryCount
};

const int kHighQualityBicubic = 7;  // InterpolationModeHighQualityBicubic
const int kTileFlipXY = 3;          // WrapModeTileFlipXY
const DWORD kOpaqueBlack = 0xFF000000;
const int kUnitPixel = 2;           // UnitPixel

// Process-wide: bound and started by the first splash window, for the
// whole run. The library is never unloaded nor shut down: the process ends
// with ExitProcess, which takes GDI+ and its thread with it.
FARPROC entries[kEntryCount];
ULONG_PTR startupToken = 0;
// Set on the first attempt, whatever its outcome, so a failed load is not repeated; started holds
// the lasting answer.
bool bindingTried = false;
bool started = false;

template <typename Function>
Function entry(Entry which) {
    // The cast is unchecked: the function type named by the caller must fit the entry, or the call
    // corrupts its arguments or the stack.
    return reinterpret_cast<Function>(entries[which]);
}

bool bindAndStart() {
    if (bindingTried) return started;
    bindingTried = true;
    wchar_t path[MAX_PATH + 16];
    UINT length = GetSystemDirectoryW(path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return false;
    for (const wchar_t* name = L"\\gdiplus.dll"; (path[length++] = *name++) != L'\0';) {
    }
    HMODULE library = LoadLibraryW(path);
    if (library == nullptr) return false;
    char name[40];
    std::memcpy(name, "Gdip", 4);
    const char* rest = kEntryNames;
    for (int i = 0; i < kEntryCount; ++i) {
        char* out = name + 4;
        while ((*out++ = *rest++) != '\0') {
        }
        if ((entries[i] = GetProcAddress(library, name)) == nullptr) return false;
    }
    StartupInput input = {1, nullptr, FALSE, FALSE};
    if (entry<Startup>(kStartup)(&startupToken, &input, nullptr) != 0) return false;
    started = true;
    return true;
}

// Draws the whole image into a new screen-compatible bitmap of its size.
HBITMAP drawIntoBitmap(GpImage* image, int width, int height) {
    HDC screen = GetDC(nullptr);
    // Made from the screen DC, not the memory DC: a new memory DC holds a monochrome bitmap, and a
    // bitmap compatible with it would be monochrome too.
    GdiObject bitmap(CreateCompatibleBitmap(screen, width, height));
    HDC memory = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    if (!bitmap || memory == nullptr) {
        // Either of the two may have failed alone, so the DC is deleted only if it exists.
        if (memory != nullptr) DeleteDC(memory);
        return nullptr;
    }
    // The old bitmap is kept to be put back later: a bitmap cannot be deleted or used freely while
    // it is selected into a DC.
    HGDIOBJ previous = SelectObject(memory, bitmap.get());
    bool drawn = false;
    GpGraphics* graphics = nullptr;
    if (entry<CreateFromHdc>(kCreateFromHdc)(memory, &graphics) == 0) {
        entry<SetInterpolationMode>(kSetInterpolationMode)(graphics, kHighQualityBicubic);
        GpImageAttributes* attributes = nullptr;
        if (entry<CreateImageAttributes>(kCreateImageAttributes)(&attributes) == 0) {
            // Bicubic filtering also samples beyond the image's edge. Mirrored tiling supplies
            // image pixels there, so the border is not blended with transparent ones.
            entry<SetImageAttributesWrapMode>(kSetImageAttributesWrapMode)(attributes, kTileFlipXY, kOpaqueBlack,
                                                                            FALSE);
            // Source and target rectangles are equal, so the image is drawn pixel for pixel.
            // Giving the size in pixels also keeps the file's resolution from scaling it.
            drawn = entry<DrawImageRectRectI>(kDrawImageRectRectI)(graphics, image, 0, 0, width, height, 0, 0,
                                                                   width, height, kUnitPixel, attributes, nullptr,
                                                                   nullptr) == 0;
            entry<Dispose>(kDisposeImageAttributes)(attributes);
        }
        // The graphics object draws on the memory DC, so it goes before that DC is deleted.
        entry<Dispose>(kDeleteGraphics)(graphics);
    }
    SelectObject(memory, previous);
    DeleteDC(memory);
    // Success passes ownership to the caller; otherwise the bitmap stays with its local owner and
    // null is returned.
    return drawn ? static_cast<HBITMAP>(bitmap.release()) : nullptr;
}

}  // namespace

RenderedImage renderSplashImage(const wchar_t* path) {
    RenderedImage rendered;
    if (!bindAndStart()) return rendered;
    GpImage* image = nullptr;
    if (entry<CreateBitmapFromFile>(kCreateBitmapFromFile)(path, &image) != 0 || image == nullptr)
        return rendered;
    UINT width = 0, height = 0;
    // Both sizes must be read and be above zero before a bitmap is made from them.
    if (entry<GetImageSize>(kGetImageWidth)(image, &width) == 0 &&
        entry<GetImageSize>(kGetImageHeight)(image, &height) == 0 && width > 0 && height > 0) {
        rendered.bitmap = drawIntoBitmap(image, static_cast<int>(width), static_cast<int>(height));
        // The size is filled in only along with a bitmap, so a failed drawing still reports 0 x 0.
        if (rendered.bitmap != nullptr) {
            rendered.width = static_cast<int>(width);
            rendered.height = static_cast<int>(height);
        }
    }
    // Reached whether or not the measuring and drawing worked, so an opened image is disposed of
    // on each path.
    entry<Dispose>(kDisposeImage)(image);
    return rendered;
}
