#include "vm/default_stack_size.h"

#include "vm/jdk11_init_args.h"

unsigned queryDefaultThreadStackSize(GetDefaultJavaVmInitArgsFunction getDefaultJavaVmInitArgs) {
    JDK1_1InitArgs args{};
    args.version = JNI_VERSION_1_1;
    // The result says nothing useful: the size is either written or not.
    getDefaultJavaVmInitArgs(&args);
    return args.javaStackSize > 0 ? static_cast<unsigned>(args.javaStackSize) : 0;
}
