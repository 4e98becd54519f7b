// The stand-in Java runtime that the end-to-end tests give to the launcher:
// its folder layout, its exports, and a healthy VM's record.
#include <cstddef>

#include "standin_fixture.h"

using standin::StandinHome;
using standin::StandinVm;

namespace {

// A JNI exit hook has no parameter for user data, so its calls are counted in this variable. A
// test that reads it sets it to 0 before the VM starts.
int exitHookCalls = 0;
// JNICALL has to stay on both hooks: on 32-bit Windows it is __stdcall, where the called function
// clears the stack. The casts to void* further down keep the compiler from noticing a mismatch.
void JNICALL countingExitHook(jint) { ++exitHookCalls; }
void JNICALL countingAbortHook() {}

std::string ansi(const std::wstring& text) {
    int length = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(size_t(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &out[0], length, nullptr, nullptr);
    out.resize(out.size() - 1);
    return out;
}

}  // namespace

TEST(StandinRuntime, BuildAssemblesTheRuntimeFolderAndItsVariants) {
    // File names are appended to this path directly, so it has to end in a backslash; the same
    // holds for buildFolder() and home().
    const std::wstring runtime = standin::builtRuntime();
    for (const wchar_t* file : {L"bin\\java.dll", L"bin\\splashscreen.dll", L"bin\\server\\jvm.dll",
                                L"bin\\client\\jvm.dll"})
        EXPECT_NE(GetFileAttributesW((runtime + file).c_str()), INVALID_FILE_ATTRIBUTES) << standin::utf8(file);

    // The flags say which optional exports a variant's jvm.dll has. The one that creates the VM is
    // expected in all three.
    struct Variant {
        const wchar_t* folder;
        bool defaultArgs, bootLoader;
    } variants[] = {{L"standin-runtime\\bin\\server\\", true, true},
                    {L"standin-variants\\no-default-args\\", false, true},
                    {L"standin-variants\\no-bootloader\\", true, false}};
    for (const Variant& variant : variants) {
        StandinHome home(standin::buildFolder() + variant.folder + L"jvm.dll");
        ASSERT_TRUE(home.copied());
        HMODULE jvm = home.load(home.jvmPath());
        ASSERT_NE(jvm, nullptr) << standin::utf8(variant.folder) << " error " << GetLastError();
        StandinVm vm(jvm);
        EXPECT_NE(vm.create, nullptr) << standin::utf8(variant.folder);
        // Presence is compared with the flag, so an export that a variant should lack fails the
        // test just as a missing one does.
        EXPECT_EQ(vm.defaultArgs != nullptr, variant.defaultArgs) << standin::utf8(variant.folder);
        EXPECT_EQ(vm.findBootClass != nullptr, variant.bootLoader) << standin::utf8(variant.folder);
    }
}

// The launcher's road through a healthy VM, and the record it leaves.
TEST(StandinRuntime, RecordsCreationClassLookupAndMainWithItsArguments) {
    StandinHome home;
    ASSERT_TRUE(home.copied());
    // This number has to come back twice: in the block that defaultArgs fills, and as
    // javaStackSize in the record.
    home.writeIni(L"DefaultStackSize=262144\r\n");
    HMODULE jvm = home.load(home.jvmPath());
    ASSERT_NE(jvm, nullptr);
    StandinVm vm(jvm);

    // JDK1_1InitArgs: 72 bytes on 32-bit, 96 on 64-bit; javaStackSize at 16 or 24.
    alignas(8) unsigned char block[96] = {};
    const size_t blockSize = sizeof(void*) == 8 ? 96 : 72, stackOffset = sizeof(void*) == 8 ? 24 : 16;
    *reinterpret_cast<jint*>(block) = JNI_VERSION_1_1;
    // The error result does not mean an untouched block: the version goes from 1.1 to 1.2 and the
    // stack size is filled in all the same. In the record this is result=-1, the value of JNI_ERR.
    EXPECT_EQ(vm.defaultArgs(block), JNI_ERR);   // as the JDK: 1.1 itself is unsupported
    EXPECT_EQ(*reinterpret_cast<jint*>(block), JNI_VERSION_1_2);
    EXPECT_EQ(*reinterpret_cast<jint*>(block + stackOffset), 262144);
    // The array has the 64-bit size, so on 32-bit bytes 72 to 95 serve as a guard area that must
    // stay 0. On 64-bit the loop has nothing to check.
    for (size_t i = blockSize; i < sizeof block; ++i) EXPECT_EQ(block[i], 0) << "written beyond the block";

    const std::string nameOption = ansi(L"-Dname=Gr\u00fc\u00dfe");
    exitHookCalls = 0;
    // The two hooks travel as function pointers in extraInfo beside their option's name. The
    // record shows only that they are set, and counts them among nOptions=5.
    ASSERT_EQ(vm.start({{"-Djava.class.path=C:\\app\\app.jar", nullptr},
                        {"-Xmx64m", nullptr},
                        {nameOption, nullptr},
                        {"abort", reinterpret_cast<void*>(&countingAbortHook)},
                        {"exit", reinterpret_cast<void*>(&countingExitHook)}}),
              JNI_OK);
    ASSERT_NE(vm.vm, nullptr);
    ASSERT_NE(vm.env, nullptr);

    // The class is not looked up directly: as the record shows, LauncherHelper is found through
    // the boot loader and its checkAndLoadMain is called with true, 1 and the dotted name.
    jclass app = vm.mainClass(L"com.example.App");
    ASSERT_NE(app, nullptr);
    jmethodID main = vm.env->GetStaticMethodID(app, "main", "([Ljava/lang/String;)V");
    ASSERT_NE(main, nullptr);
    // Each argument tries a different risk: a leading dash, umlauts, a character outside the
    // 16-bit range, a percent sign with a line feed, and an empty string. The record writes the
    // fourth as a%25b%0Ac, so one argument stays on one line.
    jobjectArray args = vm.stringArray({L"-nosplash", L"Gr\u00fc\u00dfe", L"\u65e5\u672c\u8a9e \U0001F600",
                                        L"a%b\nc", L""});
    ASSERT_FALSE(vm.env->ExceptionCheck());
    vm.env->CallStaticVoidMethod(app, main, args);
    EXPECT_FALSE(vm.env->ExceptionCheck());
    // The thread detaches first and then destroys the VM while detached; the record still has to
    // name it as the creator. Neither step may run the exit hook.
    EXPECT_EQ(vm.vm->DetachCurrentThread(), JNI_OK);
    EXPECT_EQ(vm.vm->DestroyJavaVM(), JNI_OK);
    EXPECT_EQ(exitHookCalls, 0);

    std::vector<std::string> record = home.record();
    ASSERT_FALSE(record.empty());
    EXPECT_EQ(record[0], "load " + standin::utf8(home.jvmPath()));
    // The u8 literals become std::string only while they are made of char, up to C++17. From C++20
    // on they are char8_t and the list would not compile without a compiler switch.
    std::vector<std::string> expected = {
        "defaultargs version=0x10001 javaStackSize=262144 result=-1",
        "option -Djava.class.path=C:\\app\\app.jar",
        "option -Xmx64m",
        u8"option -Dname=Gr\u00fc\u00dfe",
        "option abort extraInfo=set",
        "option exit extraInfo=set",
        "create version=0x10002 nOptions=5 ignoreUnrecognized=0 result=0",
        "console handler added",
        "bootloader findclass sun/launcher/LauncherHelper found",
        "getstaticmethodid sun/launcher/LauncherHelper.checkAndLoadMain(ZILjava/lang/String;)Ljava/lang/Class; found",
        "call CallStaticObjectMethodV sun/launcher/LauncherHelper.checkAndLoadMain(ZILjava/lang/String;)Ljava/lang/Class;",
        "param[0]=true",
        "param[1]=1",
        "param[2]=com.example.App",
        "getstaticmethodid com/example/App.main([Ljava/lang/String;)V found",
        "findclass java/lang/String found",
        "call CallStaticVoidMethodV com/example/App.main([Ljava/lang/String;)V",
        "param[0]=String[5]",
        "arg[0]=-nosplash",
        u8"arg[1]=Gr\u00fc\u00dfe",
        u8"arg[2]=\u65e5\u672c\u8a9e \U0001F600",
        "arg[3]=a%25b%0Ac",
        "arg[4]=",
        "return com/example/App.main",
        "detach result=0",
        "destroyvm wait=0 thread=creator",
        "destroyvm result=0",
    };
    // The load line holds this home's own path and is checked apart. The rest is compared as a
    // whole, so an extra, missing or reordered line fails.
    EXPECT_EQ(std::vector<std::string>(record.begin() + 1, record.end()), expected);
}

TEST(StandinRuntime, StringsAndArraysBehaveAsJniDefinesThem) {
    StandinHome home;
    ASSERT_TRUE(home.copied());
    StandinVm vm(home.load(home.jvmPath()));
    ASSERT_EQ(vm.start({}), JNI_OK);
    JNIEnv* env = vm.env;

    // Modified UTF-8: NUL as C0 80, a supplementary character as two surrogates.
    jstring mixed = vm.string(std::wstring(L"a\0\u00e9\U0001F600", 5));
    EXPECT_EQ(env->GetStringLength(mixed), 5);
    const char* utf = env->GetStringUTFChars(mixed, nullptr);
    EXPECT_EQ(std::string(utf), "a\xC0\x80\xC3\xA9\xED\xA0\xBD\xED\xB8\x80");
    EXPECT_EQ(env->GetStringUTFLength(mixed), 11);
    env->ReleaseStringUTFChars(mixed, utf);
    // Here the input is standard UTF-8 with a four-byte character, not the modified form; it must
    // still become one surrogate pair.
    EXPECT_EQ(vm.text(env->NewStringUTF("Zo\xC3\xAB \xF0\x9F\x98\x80")), L"Zo\u00eb \U0001F600");

    // The launcher's way to a Java string: String(char[]).
    jclass stringClass = env->FindClass("java/lang/String");
    jcharArray chars = env->NewCharArray(3);
    const jchar abc[] = {'x', 0x20AC, 'y'};
    env->SetCharArrayRegion(chars, 0, 3, abc);
    jmethodID fromChars = env->GetMethodID(stringClass, "<init>", "([C)V");
    ASSERT_NE(fromChars, nullptr);
    EXPECT_EQ(vm.text(static_cast<jstring>(env->NewObject(stringClass, fromChars, chars))), L"x\u20acy");

    jobjectArray array = vm.stringArray({L"one", L"two"});
    EXPECT_EQ(env->GetArrayLength(array), 2);
    EXPECT_EQ(vm.text(static_cast<jstring>(env->GetObjectArrayElement(array, 1))), L"two");
    // Index 2 is one past the end: the call returns null and leaves an exception. takeException
    // also has to clear it, since the next check expects a different one.
    EXPECT_EQ(env->GetObjectArrayElement(array, 2), nullptr);
    EXPECT_EQ(vm.takeException(), L"java.lang.ArrayIndexOutOfBoundsException: Array index out of range: 2");
    // A String[] is not a String, so storing the array in itself must be refused.
    env->SetObjectArrayElement(array, 0, array);
    EXPECT_EQ(vm.takeException(), L"java.lang.ArrayStoreException: [Ljava.lang.String;");

    jobject global = env->NewGlobalRef(array);
    EXPECT_TRUE(env->IsSameObject(global, array));
    env->DeleteGlobalRef(global);
    // The address of a local object stands for a handle the VM never gave out. It has to be
    // recorded, not followed as a reference.
    env->DeleteLocalRef(reinterpret_cast<jobject>(&home));   // not a reference of the VM
    EXPECT_TRUE(home.recordHas("invalid reference DeleteLocalRef"));
}

TEST(StandinRuntime, RecordsUnexpectedCallsAndReturnsZeroValues) {
    StandinHome home;
    ASSERT_TRUE(home.copied());
    StandinVm vm(home.load(home.jvmPath()));
    ASSERT_EQ(vm.start({}), JNI_OK);
    JNIEnv* env = vm.env;
    jclass app = env->FindClass("com/example/App");
    jmethodID main = env->GetStaticMethodID(app, "main", "([Ljava/lang/String;)V");

    EXPECT_EQ(env->GetSuperclass(app), nullptr);
    // The variadic slot itself: the C++ wrappers go through the va_list ones.
    EXPECT_EQ(env->functions->CallStaticDoubleMethod(env, app, main, 1, 2.5), 0.0);
    // This variant takes its arguments as a jvalue array, the third way of passing them beside
    // variadic and va_list.
    EXPECT_EQ(env->CallStaticFloatMethodA(app, main, nullptr), 0.0f);
    EXPECT_EQ(env->GetStaticFieldID(app, "out", "Ljava/io/PrintStream;"), nullptr);
    // Several calls in a row: a stub that left the stack unbalanced would
    // have broken the frame by now.
    for (int i = 0; i < 3; ++i) env->SetStaticIntField(app, nullptr, i);
    // An unexpected call shows only in the record; the caller gets a zero value and no exception.
    EXPECT_FALSE(env->ExceptionCheck());

    // Turns a member's offset in the JNI function table into its slot number. GetSuperclass is at
    // 80 / 8 on 64-bit and 40 / 4 on 32-bit, slot 10 both times.
    auto unexpected = [](const char* name, size_t offset) {
        return std::string("unexpected JNI call ") + name + " (#" + std::to_string(offset / sizeof(void*)) + ")";
    };
    // Checks the helper against a fixed text before its results are looked up in the record.
    EXPECT_EQ(unexpected("GetSuperclass", offsetof(JNINativeInterface_, GetSuperclass)),
              "unexpected JNI call GetSuperclass (#10)");
    EXPECT_TRUE(home.recordHas(unexpected("GetSuperclass", offsetof(JNINativeInterface_, GetSuperclass))));
    EXPECT_TRUE(home.recordHas(
        unexpected("CallStaticDoubleMethod", offsetof(JNINativeInterface_, CallStaticDoubleMethod))));
    EXPECT_TRUE(home.recordHas(
        unexpected("CallStaticFloatMethodA", offsetof(JNINativeInterface_, CallStaticFloatMethodA))));
    EXPECT_TRUE(home.recordHas(unexpected("GetStaticFieldID", offsetof(JNINativeInterface_, GetStaticFieldID))));
    EXPECT_TRUE(home.recordHas(unexpected("SetStaticIntField", offsetof(JNINativeInterface_, SetStaticIntField))));
}

namespace {
// The exit code names the step that failed, 1 to 5, and 0 means that all passed. GetEnv must
// refuse the thread before it attaches and accept it afterwards.
DWORD WINAPI forwardingThread(LPVOID parameter) {
    auto* vm = static_cast<StandinVm*>(parameter);
    void* env = nullptr;
    if (vm->vm->GetEnv(&env, JNI_VERSION_1_2) != JNI_EDETACHED || env != nullptr) return 1;
    if (vm->vm->AttachCurrentThread(&env, nullptr) != JNI_OK || env == nullptr) return 2;
    // A pending exception belongs to its thread.
    if (static_cast<JNIEnv*>(env)->ExceptionCheck()) return 3;
    if (vm->vm->GetEnv(&env, JNI_VERSION_1_2) != JNI_OK) return 4;
    return vm->vm->DetachCurrentThread() == JNI_OK ? 0 : 5;
}
}  // namespace

TEST(StandinRuntime, OtherThreadsAttachAndDetach) {
    StandinHome home;
    ASSERT_TRUE(home.copied());
    StandinVm vm(home.load(home.jvmPath()));
    ASSERT_EQ(vm.start({}), JNI_OK);
    EXPECT_EQ(vm.env->FindClass("java/no/SuchThing"), nullptr);   // leaves an exception pending here
    KernelHandle thread(CreateThread(nullptr, 0, forwardingThread, &vm, 0, nullptr));
    ASSERT_TRUE(thread);
    // The thread works on a pointer to the local vm, so the test must not leave this scope before
    // the thread has ended.
    WaitForSingleObject(thread.get(), INFINITE);
    // 99 is no result of the thread function, so an exit code that could not be read does not pass
    // for success.
    DWORD result = 99;
    GetExitCodeThread(thread.get(), &result);
    EXPECT_EQ(result, 0u);
    // The other thread's attaching and detaching must not have cleared this thread's exception.
    EXPECT_TRUE(vm.env->ExceptionCheck());
    EXPECT_TRUE(home.recordHas("getenv version=0x10002 result=-2"));
    EXPECT_TRUE(home.recordHas("attach args=null result=0"));
    EXPECT_TRUE(home.recordHas("getenv version=0x10002 result=0"));
}

TEST(StandinSplash, RecordsTheFourEntryPointsInTheRuntimeRecord) {
    StandinHome home;
    ASSERT_TRUE(home.copied());
    HMODULE splash = home.load(home.home() + L"bin\\splashscreen.dll");
    ASSERT_NE(splash, nullptr);
    // These types carry no JNICALL, unlike the hooks above: the splash functions use the
    // compiler's default calling convention, which matters on 32-bit.
    auto init = reinterpret_cast<void (*)()>(GetProcAddress(splash, "SplashInit"));
    auto loadFile = reinterpret_cast<int (*)(const char*)>(GetProcAddress(splash, "SplashLoadFile"));
    auto setName = reinterpret_cast<void (*)(const char*, const char*)>(GetProcAddress(splash, "SplashSetFileJarName"));
    auto close = reinterpret_cast<void (*)()>(GetProcAddress(splash, "SplashClose"));
    ASSERT_TRUE(init && loadFile && setName && close);
    const std::string image = ansi(L"C:\\App\\Bilder\\Gr\u00fc\u00dfe.png");
    init();
    loadFile(image.c_str());
    setName(image.c_str(), "");
    close();
    std::vector<std::string> record = home.record();
    // One load line, four calls and three parameters make 8. SplashInit and SplashClose add no
    // parameter lines, and the empty jar name still gets its own.
    ASSERT_EQ(record.size(), 8u);
    EXPECT_EQ(record[0], "load " + standin::utf8(home.home() + L"bin\\splashscreen.dll"));
    std::vector<std::string> expected = {"splash SplashInit",
                                         "splash SplashLoadFile",
                                         u8"param[0]=C:\\App\\Bilder\\Gr\u00fc\u00dfe.png",
                                         "splash SplashSetFileJarName",
                                         u8"param[0]=C:\\App\\Bilder\\Gr\u00fc\u00dfe.png",
                                         "param[1]=",
                                         "splash SplashClose"};
    EXPECT_EQ(std::vector<std::string>(record.begin() + 1, record.end()), expected);
}
