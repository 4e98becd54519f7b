#pragma once
// Owner for GDI objects the launcher creates (fonts, brushes, bitmaps).
#include "platform/owned_handle.h"

struct GdiObjectTraits {
    using Value = HGDIOBJ;
    static Value none() { return nullptr; }
    static bool valid(Value v) { return v != nullptr; }
    static void close(Value v) { DeleteObject(v); }
};

using GdiObject = Owned<GdiObjectTraits>;
