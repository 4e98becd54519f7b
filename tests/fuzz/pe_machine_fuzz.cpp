// Any bytes as a found jvm.dll: the machine is read only from headers that
// lie inside the bytes, and it is the field the headers name.
#include <cstring>

#include "fuzz_text.h"
#include "runtime/pe_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint16_t machine = 0x1234;
    if (!peMachineOf(data, size, machine)) return 0;
    FUZZ_CHECK(size >= 64 && data[0] == 'M' && data[1] == 'Z');
    uint32_t offset;
    std::memcpy(&offset, data + 60, 4);
    FUZZ_CHECK(offset <= size && size - offset >= 6);
    FUZZ_CHECK(std::memcmp(data + offset, "PE\0\0", 4) == 0);
    FUZZ_CHECK(machine == uint16_t(data[offset + 4] | (data[offset + 5] << 8)));
    return 0;
}
