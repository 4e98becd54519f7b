// Any bytes as a dialog resource of an image the branding tool is given: the
// reader never reads past them, and a template it reads takes its own texts
// back and reads again with the same caption and items.
#include <string>

#include "brand/dialog_template.h"
#include "fuzz_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    DialogTemplate dialog;
    std::string error;
    if (!readDialogTemplate(bytes, dialog, error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    std::string rewritten;
    FUZZ_CHECK(rewriteDialogTemplate(bytes, dialog, rewritten, error));
    DialogTemplate back;
    FUZZ_CHECK(readDialogTemplate(rewritten, back, error));
    FUZZ_CHECK(back.caption == dialog.caption && back.items.size() == dialog.items.size());
    for (size_t i = 0; i < back.items.size(); ++i)
        FUZZ_CHECK(back.items[i].id == dialog.items[i].id && back.items[i].title == dialog.items[i].title);
    return 0;
}
