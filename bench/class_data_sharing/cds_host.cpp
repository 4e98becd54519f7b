// One launch of a Java application on OpenJDK's own VM through the
// launcher's VM code, for the class data sharing benchmark
// (scripts/bench-class-data-sharing.sh):
//
//   cds_host LIBJVM JAR MAIN_CLASS none|first|later ARCHIVE
//
// none: no sharing options; first: the options of a runtime without an
// archive yet (the VM writes it at its end, to ARCHIVE.part, then renamed as
// the launcher does); later: the options of a runtime whose archive exists.
// Prints "create_to_main_end_us=<n> destroy_us=<n>": from just before the VM
// is created to the end of main, and the time DestroyJavaVM takes (where the
// first run writes the archive). A process holds one VM, so one run each.
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "vm/class_data_sharing.h"
#include "vm/main_class_call.h"
#include "vm/vm_creation.h"

namespace {

class QuietServices : public VmHostServices {
public:
    std::wstring text(unsigned) override { return L"(message)"; }
    void showError(const std::wstring&) override { failed = true; }
    void closeSplash() override {}
    void signalStarted() override {}
    bool reportException(const std::wstring&) override { return false; }
    void createFoldersForFile(const std::wstring&) override {}
    bool failed = false;
};

std::wstring wide(const char* text) { return std::wstring(text, text + std::strlen(text)); }
std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

long long microsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: cds_host LIBJVM JAR MAIN_CLASS none|first|later ARCHIVE\n");
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW);
    if (library == nullptr) {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
        return 1;
    }
    std::string mode = argv[4];
    std::wstring archive = wide(argv[5]);
    std::wstring writing = archive + L".part";
    SharingPlan plan = mode == "first" ? SharingPlan::writeAtExit
                     : mode == "later" ? SharingPlan::useArchive
                                       : SharingPlan::none;

    VmOptionList options;
    options.add(std::string("-Djava.class.path=") + argv[2]);
    for (const std::wstring& option : sharingOptions(plan, archive, writing)) options.add(narrow(option));
    VmCreation creation;
    creation.createJavaVm = reinterpret_cast<CreateJavaVmFunction>(dlsym(library, "JNI_CreateJavaVM"));
    creation.options = &options;
    auto helper = reinterpret_cast<FindClassFromBootLoaderFunction>(dlsym(library, "JVM_FindClassFromBootLoader"));

    long long toMainEnd = -1, destroy = -1;
    bool ran = false;
    // On a thread of its own, as the launcher runs the program.
    std::thread launcherThread([&] {
        QuietServices services;
        JavaVM* vm = nullptr;
        JNIEnv* env = nullptr;
        auto start = std::chrono::steady_clock::now();
        if (!createVm(creation, &vm, &env, services)) return;
        std::wstring mainClass = wide(argv[3]);
        std::vector<std::wstring> none;
        ran = invokeMainClass(vm, env, {mainClass, none, helper, false, false}, services) == MainOutcome::returned;
        toMainEnd = microsSince(start);
        auto destroyStart = std::chrono::steady_clock::now();
        vm->DestroyJavaVM();
        destroy = microsSince(destroyStart);
    });
    launcherThread.join();
    if (!ran) {
        std::fprintf(stderr, "the program did not run\n");
        return 1;
    }
    if (plan == SharingPlan::writeAtExit) {
        std::error_code failed;
        std::filesystem::rename(narrow(writing), narrow(archive), failed);
        if (failed) {
            std::fprintf(stderr, "no archive was written\n");
            return 1;
        }
    }
    std::printf("create_to_main_end_us=%lld destroy_us=%lld\n", toMainEnd, destroy);
    return 0;
}
