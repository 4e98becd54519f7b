// Any bytes as an application's messages file: the parser says why it
// refuses, and a file it takes names a language and holds only keys of the
// three forms.
#include <string>

#include "brand/message_file.h"
#include "fuzz_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    MessageFile file;
    std::string error;
    if (!parseMessageFile(bytes, file, error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(file.language != 0);
    for (const auto& entry : file.texts)
        FUZZ_CHECK(entry.first.rfind("string ", 0) == 0 || entry.first.rfind("dialog ", 0) == 0);
    std::string mismatch;
    FUZZ_CHECK(matchesMessageFile(file, file, mismatch));
    return 0;
}
