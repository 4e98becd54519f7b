// Any bytes as an application's .ico file: the check never reads past them,
// says why it refuses, and passes only an icon whose directory entries all
// lie inside the file.
#include <string>

#include "brand/icon_file.h"
#include "fuzz_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (!checkIconFile(bytes, error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(error.empty());
    size_t count = static_cast<unsigned char>(bytes[4]) | (static_cast<unsigned char>(bytes[5]) << 8);
    FUZZ_CHECK(count > 0 && 6 + 16 * count <= size);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* entry = data + 6 + 16 * i;
        size_t length = entry[8] | (entry[9] << 8) | (entry[10] << 16) | (size_t(entry[11]) << 24);
        size_t offset = entry[12] | (entry[13] << 8) | (entry[14] << 16) | (size_t(entry[15]) << 24);
        FUZZ_CHECK(length > 0 && offset + length <= size);
    }
    return 0;
}
