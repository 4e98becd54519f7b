// The ways standin.ini makes the stand-in runtime misbehave, each as a
// launcher will meet it.
#include "standin_fixture.h"

using standin::StandinHome;
using standin::StandinVm;

namespace {

// Takes a String array and returns nothing, in JNI's descriptor form.
const char* const mainSignature = "([Ljava/lang/String;)V";

// A home with standin.ini, jvm.dll loaded and the VM created.
struct StartedVm {
    // Declared before vm and destroyed after it, so the library stays loaded for as long as the
    // entry points exist.
    StandinHome home;
    // Starts without entry points, because the real ones can be fetched only once the ini is
    // written and the library loaded, which happens in the constructor body.
    StandinVm vm{nullptr};
    explicit StartedVm(const std::wstring& ini) {
        home.writeIni(ini);
        vm = StandinVm(home.load(home.jvmPath()));
        // The order guards the call: without a create entry point the chain stops before start
        // would call through null. A constructor cannot end the test, so each test asserts this
        // flag first.
        started = home.copied() && vm.create && vm.start({}) == JNI_OK;
    }
    bool started = false;
};

}  // namespace

TEST(StandinMisbehaviour, CreationFailsWithTheConfiguredResult) {
    // Covers each of the seven codes with a home and library of its own, so no state carries over
    // from one failed creation to the next.
    for (jint code : {-1, -2, -3, -4, -5, -6, -7}) {
        StandinHome home;
        home.writeIni(L"CreateResult=" + std::to_wstring(code) + L"\r\n");
        StandinVm vm(home.load(home.jvmPath()));
        ASSERT_NE(vm.create, nullptr);
        EXPECT_EQ(vm.start({{"-Xmx64m", nullptr}}), code);
        // Both pointers began as null, so this shows that a failed creation hands out neither a VM
        // nor an environment.
        EXPECT_EQ(vm.vm, nullptr);
        EXPECT_EQ(vm.env, nullptr);
        std::vector<std::string> record = home.record();
        ASSERT_FALSE(record.empty());
        // The version is start's default, JNI_VERSION_1_2, and the single option is counted. For
        // code -4 the line ends in "result=-4", and nothing is recorded after it.
        EXPECT_EQ(record.back(), "create version=0x10002 nOptions=1 ignoreUnrecognized=0 result=" + std::to_string(code));
    }
}

TEST(StandinMisbehaviour, RefusesBadOptionsVersionsAndASecondVm) {
    // The cases vary one condition at a time. "foo" is refused without any ini key; -Xfoo is
    // refused as the second entry of a list split at semicolons, with the space skipped; the
    // ignore flag turns that same refusal into success; an option that is not listed passes; and
    // version 1.1 fails although its option is acceptable.
    struct Case {
        const char* option;
        const wchar_t* ini;
        jboolean ignore;
        jint version;
        jint result;
        const char* line;   // expected in the record, or null
    } cases[] = {
        {"foo", L"", JNI_FALSE, JNI_VERSION_1_2, JNI_ERR, "unrecognized option foo"},
        {"-Xfoo", L"RejectOptions=-Xbar; -Xfoo\r\n", JNI_FALSE, JNI_VERSION_1_2, JNI_ERR, "unrecognized option -Xfoo"},
        {"-Xfoo", L"RejectOptions=-Xfoo\r\n", JNI_TRUE, JNI_VERSION_1_2, JNI_OK, nullptr},
        {"-Xmx1g", L"RejectOptions=-Xfoo\r\n", JNI_FALSE, JNI_VERSION_1_2, JNI_OK, nullptr},
        {"-Xmx1g", L"", JNI_FALSE, JNI_VERSION_1_1, JNI_EVERSION, nullptr},
    };
    for (const Case& c : cases) {
        // A VM created by one case would make the next creation in the same library fail with
        // JNI_EEXIST, so each case gets a fresh copy.
        StandinHome home;
        home.writeIni(c.ini);
        StandinVm vm(home.load(home.jvmPath()));
        EXPECT_EQ(vm.start({{c.option, nullptr}}, c.ignore, c.version), c.result) << c.option;
        // A null line means that the case has no message to look for, not that the record must be
        // empty.
        if (c.line) {
            EXPECT_TRUE(home.recordHas(c.line)) << c.line;
        }
    }
    StartedVm started(L"");
    ASSERT_TRUE(started.started);
    // The second call goes to the same loaded library, whose VM already exists.
    EXPECT_EQ(started.vm.start({}), JNI_EEXIST);
}

TEST(StandinMisbehaviour, MissingMainClassLeavesAnExceptionPending) {
    // The ini names the class with dots, while the exceptions and the record below use slashes.
    StartedVm s(L"MissingClasses=com.example.App\r\n");
    ASSERT_TRUE(s.started);
    EXPECT_EQ(s.vm.mainClass(L"com.example.App"), nullptr);
    // Taking the exception also clears it, so the direct FindClass that follows starts without one
    // and its own failure can be seen.
    EXPECT_EQ(s.vm.takeException(), L"java.lang.NoClassDefFoundError: com/example/App");
    EXPECT_EQ(s.vm.env->FindClass("com/example/App"), nullptr);
    EXPECT_EQ(s.vm.takeException(), L"java.lang.NoClassDefFoundError: com/example/App");
    // An application class need not exist anywhere: a name that is not listed as missing is simply
    // found.
    EXPECT_NE(s.vm.env->FindClass("com/example/Other"), nullptr);
    // The dotted form is no JNI class name.
    EXPECT_EQ(s.vm.env->FindClass("com.example.Other"), nullptr);
    // The message repeats the name as it was passed in, dots included.
    EXPECT_EQ(s.vm.takeException(), L"java.lang.NoClassDefFoundError: com.example.Other");
    EXPECT_TRUE(s.home.recordHas("findclass com/example/App null"));
}

TEST(StandinMisbehaviour, LauncherHelperMissingOrWithoutItsMethod) {
    // Two different failures that mainClass reports alike as null: the helper class is absent, or
    // it is there without checkAndLoadMain.
    StartedVm missing(L"LauncherHelper=missing\r\n");
    ASSERT_TRUE(missing.started);
    // Asked directly, not through mainClass, so that the null can only come from the class lookup.
    EXPECT_EQ(missing.vm.findBootClass(missing.vm.env, "sun/launcher/LauncherHelper"), nullptr);
    EXPECT_FALSE(missing.vm.env->ExceptionCheck());   // the boot loader lookup throws nothing
    EXPECT_TRUE(missing.home.recordHas("bootloader findclass sun/launcher/LauncherHelper null"));

    StartedVm noMethod(L"LauncherHelper=no-method\r\n");
    ASSERT_TRUE(noMethod.started);
    // Here the class is found and the method lookup fails, which does leave an exception, unlike
    // the missing class above.
    EXPECT_EQ(noMethod.vm.mainClass(L"com.example.App"), nullptr);
    EXPECT_EQ(noMethod.vm.takeException(), L"java.lang.NoSuchMethodError: checkAndLoadMain");
}

TEST(StandinMisbehaviour, ClassWithoutMain) {
    // Both settings make the method lookup return null, but only the first leaves an exception. A
    // caller that checks for exceptions alone would miss the second.
    struct Case {
        const wchar_t* ini;
        const wchar_t* pending;
    } cases[] = {{L"MainMethod=missing\r\n", L"java.lang.NoSuchMethodError: main"},
                 {L"MainMethod=missing-silently\r\n", L"<none>"}};
    for (const Case& c : cases) {
        StartedVm s(c.ini);
        ASSERT_TRUE(s.started);
        jclass app = s.vm.mainClass(L"com.example.App");
        // The class has to load normally, so that the null below is due to the method and nothing
        // else.
        ASSERT_NE(app, nullptr);
        EXPECT_EQ(s.vm.env->GetStaticMethodID(app, "main", mainSignature), nullptr);
        EXPECT_EQ(s.vm.takeException(), c.pending);
    }
}

namespace {
// The exception report's way to the stack trace text: printStackTrace into
// a PrintStream over a ByteArrayOutputStream, then its toString.
std::wstring stackTraceText(StandinVm& vm, jthrowable thrown) {
    // The caller must have cleared the exception already, since the class lookups and constructor
    // calls below are not allowed while one is pending.
    JNIEnv* env = vm.env;
    jclass bytesClass = env->FindClass("java/io/ByteArrayOutputStream");
    jobject bytes = env->NewObject(bytesClass, env->GetMethodID(bytesClass, "<init>", "()V"));
    jclass printClass = env->FindClass("java/io/PrintStream");
    jobject print = env->NewObject(printClass, env->GetMethodID(printClass, "<init>", "(Ljava/io/OutputStream;)V"), bytes);
    // Looked up on the object's own class, which is why the record names the concrete exception
    // class in this call.
    jmethodID printStackTrace = env->GetMethodID(env->GetObjectClass(thrown), "printStackTrace", "(Ljava/io/PrintStream;)V");
    // Stops with a recognisable text before a null object or method id could be passed to a call.
    if (!bytes || !print || !printStackTrace) return L"<route failed>";
    env->CallVoidMethod(thrown, printStackTrace, print);
    // printStackTrace may itself throw. Taking that exception now both keeps its text and clears
    // the way for the toString call.
    std::wstring failure = vm.takeException();
    jmethodID toString = env->GetMethodID(env->GetObjectClass(bytes), "toString", "()Ljava/lang/String;");
    std::wstring text = vm.text(static_cast<jstring>(env->CallObjectMethod(bytes, toString)));
    // A failure is appended to whatever was written before it, in the form "partial
    // text|exception", so one comparison covers both.
    return failure == L"<none>" ? text : text + L"|" + failure;
}

// Runs main with one argument and returns the trace of what it threw, or a marker if it returned
// normally.
std::wstring traceOfThrowingMain(StartedVm& s) {
    jclass app = s.vm.env->FindClass("com/example/App");
    jmethodID main = s.vm.env->GetStaticMethodID(app, "main", mainSignature);
    s.vm.env->CallStaticVoidMethod(app, main, s.vm.stringArray({L"x"}));
    jthrowable thrown = s.vm.env->ExceptionOccurred();
    if (!thrown) return L"<nothing thrown>";
    // The reference obtained above remains usable after clearing, and stackTraceText needs the
    // pending state gone.
    s.vm.env->ExceptionClear();
    return stackTraceText(s.vm, thrown);
}
}  // namespace

TEST(StandinMisbehaviour, MainThrowsAndItsTraceFollowsTheReportRoute) {
    // The doubled backslashes put the letters \r, \n and \t into the ini, where the runtime
    // expands them; the single \r\n ends the ini line itself.
    StartedVm s(L"MainThrows=java.lang.IllegalStateException\r\nMainThrowsMessage=Ung\u00fcltig\r\n"
                L"StackTrace=java.lang.IllegalStateException: Ung\u00fcltig\\r\\n\\tat com.example.App.main(App.java:7)\\r\\n\r\n");
    ASSERT_TRUE(s.started);
    EXPECT_EQ(traceOfThrowingMain(s),
              L"java.lang.IllegalStateException: Ung\u00fcltig\r\n\tat com.example.App.main(App.java:7)\r\n");
    // The record is UTF-8 and names the class with slashes, although the ini gave it with dots.
    EXPECT_TRUE(s.home.recordHas(u8"throw java/lang/IllegalStateException: Ung\u00fcltig"));
    // A main that throws leaves no return line, so the record tells the two endings apart.
    EXPECT_FALSE(s.home.recordHas("return com/example/App.main"));
    // The C++ wrapper CallVoidMethod forwards to the va_list slot, hence the V in the recorded
    // name.
    EXPECT_TRUE(s.home.recordHas("call CallVoidMethodV java/lang/IllegalStateException.printStackTrace(Ljava/io/PrintStream;)V"));

    // Without a StackTrace key the runtime makes up the trace from class, message and one frame
    // without a line number. The class is given with slashes here and still printed with dots.
    StartedVm generated(L"MainThrows=com/example/AppFailure\r\nMainThrowsMessage=boom\r\n");
    ASSERT_TRUE(generated.started);
    EXPECT_EQ(traceOfThrowingMain(generated), L"com.example.AppFailure: boom\r\n\tat com.example.App.main(App.java)\r\n");

    // With no message the first line is the class name alone, without a colon. It is written
    // before printStackTrace fails, so it stands in front of the bar.
    StartedVm failing(L"MainThrows=java.lang.Error\r\nPrintStackTraceThrows=yes\r\n");
    ASSERT_TRUE(failing.started);
    EXPECT_EQ(traceOfThrowingMain(failing),
              L"java.lang.Error\r\n|java.lang.IllegalStateException: printStackTrace failed");
}

TEST(StandinMisbehaviour, SecondaryMainInEitherForm) {
    // The two flags say which signature should be found. The last case sets no key and expects
    // neither.
    struct Case {
        const wchar_t* ini;
        bool voidForm, intForm;
    } cases[] = {{L"SecondaryMain=int\r\nSecondaryMainResult=7\r\n", false, true},
                 {L"SecondaryMain=void\r\n", true, false},
                 {L"", false, false}};
    for (const Case& c : cases) {
        StartedVm s(c.ini);
        ASSERT_TRUE(s.started);
        JNIEnv* env = s.vm.env;
        jclass app = env->FindClass("com/example/App");
        jmethodID voidForm = env->GetStaticMethodID(app, "secondaryMain", "([Ljava/lang/String;)V");
        // The exception is taken before the second lookup, which could not be made with one
        // pending and whose result would otherwise be confused with this one.
        EXPECT_EQ(s.vm.takeException(), c.voidForm ? L"<none>" : L"java.lang.NoSuchMethodError: secondaryMain");
        jmethodID intForm = env->GetStaticMethodID(app, "secondaryMain", "([Ljava/lang/String;)I");
        EXPECT_EQ(s.vm.takeException(), c.intForm ? L"<none>" : L"java.lang.NoSuchMethodError: secondaryMain");
        EXPECT_EQ(voidForm != nullptr, c.voidForm);
        ASSERT_EQ(intForm != nullptr, c.intForm);
        if (intForm) {
            // The result comes from SecondaryMainResult. The second argument holds a space and a
            // non-ASCII letter, to show that it arrives whole.
            EXPECT_EQ(env->CallStaticIntMethod(app, intForm, s.vm.stringArray({L"a", L"\u00e4 b"})), 7);
            EXPECT_TRUE(s.home.recordHas(u8"arg[1]=\u00e4 b"));
            // The int form records its value after the name; the void form below records the name
            // alone.
            EXPECT_TRUE(s.home.recordHas("return com/example/App.secondaryMain 7"));
        }
        if (voidForm) {
            // One empty string still makes an array of length one.
            env->CallStaticVoidMethod(app, voidForm, s.vm.stringArray({L""}));
            EXPECT_TRUE(s.home.recordHas("call CallStaticVoidMethodV com/example/App.secondaryMain([Ljava/lang/String;)V"));
            EXPECT_TRUE(s.home.recordHas("return com/example/App.secondaryMain"));
        }
    }
}

TEST(StandinMisbehaviour, SystemOutGoesToTheRedirectedFile) {
    StartedVm s(L"MainPrint=hello w\u00f6rld\\n\r\n");
    ASSERT_TRUE(s.started);
    JNIEnv* env = s.vm.env;
    // Mirrors the Java calls new FileOutputStream(path, append), new PrintStream(file) and
    // System.setOut(print). It returns null only for a failed file or print stream.
    auto redirect = [&](const std::wstring& path, bool append) -> jobject {
        jclass fileClass = env->FindClass("java/io/FileOutputStream");
        jobject file = env->NewObject(fileClass, env->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;Z)V"),
                                      s.vm.string(path), jboolean(append));
        // Returns with the constructor's exception still pending, for the caller to take, and
        // before any further JNI call is made.
        if (!file) return nullptr;
        jclass printClass = env->FindClass("java/io/PrintStream");
        jobject print = env->NewObject(printClass, env->GetMethodID(printClass, "<init>", "(Ljava/io/OutputStream;)V"), file);
        jclass system = env->FindClass("java/lang/System");
        env->CallStaticVoidMethod(system, env->GetStaticMethodID(system, "setOut", "(Ljava/io/PrintStream;)V"), print);
        return print;
    };
    auto runMain = [&] {
        jclass app = env->FindClass("com/example/App");
        env->CallStaticVoidMethod(app, env->GetStaticMethodID(app, "main", mainSignature), s.vm.stringArray({}));
    };
    const std::wstring out = s.home.home() + L"out.txt";
    // The first stream truncates and the second appends, so two runs leave two lines; a third
    // stream that truncates again leaves one.
    ASSERT_NE(redirect(out, false), nullptr);
    runMain();
    ASSERT_NE(redirect(out, true), nullptr);
    runMain();
    // Read while the Java streams are still open, so the text must have reached the file without a
    // close. The configured \n stays a bare line feed.
    EXPECT_EQ(standin::readFile(out), u8"hello w\u00f6rld\nhello w\u00f6rld\n");
    ASSERT_NE(redirect(out, false), nullptr);
    runMain();
    EXPECT_EQ(standin::readFile(out), u8"hello w\u00f6rld\n");

    EXPECT_EQ(redirect(s.home.home() + L"no\\such\\folder\\out.txt", false), nullptr);
    // Searching backwards from position 0 tests for a prefix: a match gives 0, anything else npos.
    // The rest of the message is left unchecked.
    EXPECT_EQ(s.vm.takeException().rfind(L"java.io.FileNotFoundException: " + s.home.home() + L"no\\such", 0), 0u);
}

TEST(StandinMisbehaviour, DetachAndDestroyAsConfigured) {
    // The detach result is dictated by the ini, and the destroy call must still succeed after it.
    // The delay is checked through the recorded wait, not by a clock.
    StartedVm s(L"DetachResult=-1\r\nDestroyDelayMillis=20\r\n");
    ASSERT_TRUE(s.started);
    EXPECT_EQ(s.vm.vm->DetachCurrentThread(), -1);
    EXPECT_EQ(s.vm.vm->DestroyJavaVM(), JNI_OK);
    EXPECT_TRUE(s.home.recordHas("detach result=-1"));
    EXPECT_TRUE(s.home.recordHas("destroyvm wait=20 thread=creator"));
}

namespace {
std::wstring environmentValue(const wchar_t* name) {
    wchar_t value[MAX_PATH * 2];
    // When the value fits, the length excludes the terminator; when it does not, the call returns
    // the size needed. Unset, empty and overlong values thus all give an empty string.
    DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH * 2);
    return length > 0 && length < MAX_PATH * 2 ? std::wstring(value, length) : std::wstring();
}

// A global, because the JNI exit hook receives only the code and has no parameter for a path. It
// has to be set before the VM starts.
std::wstring hookFile;
void JNICALL writingExitHook(jint code) {
    std::string text = std::to_string(code);
    // The handle is closed before the hook returns, so the file is complete when the process ends.
    standin::writeFile(hookFile, text.data(), text.size());
}
}  // namespace

// Not a test of its own: the process that ExitEndsTheProcessThroughTheHook
// starts, which the stand-in ends from inside a call.
TEST(StandinExitChild, DISABLED_EndsInsideTheCall) {
    const std::wstring home = environmentValue(L"STANDIN_CHILD_HOME");
    const std::wstring mode = environmentValue(L"STANDIN_CHILD_MODE");
    // Without the parent's variable there is no home to load from, for instance when someone runs
    // the disabled tests by hand.
    if (home.empty()) GTEST_SKIP() << "runs only as a child of StandinMisbehaviour";
    hookFile = home + L"hook.txt";
    // Nothing here owns the library, since the process is expected to end while it is in use. The
    // folder belongs to the parent, which removes it later.
    StandinVm vm(LoadLibraryW((home + L"bin\\server\\jvm.dll").c_str()));
    ASSERT_NE(vm.create, nullptr);
    ASSERT_EQ(vm.start({{"exit", reinterpret_cast<void*>(&writingExitHook)}}), JNI_OK);
    JNIEnv* env = vm.env;
    // The mode picks the road to the exit: from main by its configured code, from System.exit
    // directly, or from inside the launcher helper.
    if (mode == L"main") {
        jclass app = env->FindClass("com/example/App");
        env->CallStaticVoidMethod(app, env->GetStaticMethodID(app, "main", mainSignature), vm.stringArray({}));
    } else if (mode == L"system-exit") {
        jclass system = env->FindClass("java/lang/System");
        env->CallStaticVoidMethod(system, env->GetStaticMethodID(system, "exit", "(I)V"), jint(-1));
    } else {
        vm.mainClass(L"com.example.Missing");
    }
    // Reached only if the call returned, which makes the child fail as an ordinary test.
    ADD_FAILURE() << "the process should have ended";
}

TEST(StandinMisbehaviour, ExitEndsTheProcessThroughTheExitHook) {
    // Each case runs in a child process, because the exit under test would otherwise end the test
    // program itself.
    struct Case {
        const wchar_t* mode;
        const wchar_t* ini;
        jint code;
        const char* errorText;   // what the runtime writes to the error output
    } cases[] = {
        {L"main", L"MainExitCode=3\r\n", 3, ""},
        {L"system-exit", L"", -1, ""},
        {L"helper", L"LauncherHelper=exit\r\nMissingClasses=com.example.Missing\r\n", 1,
         "Error: Could not find or load main class com.example.Missing\r\n"},
    };
    for (const Case& c : cases) {
        StandinHome home;
        ASSERT_TRUE(home.copied());
        home.writeIni(c.ini);
        // Inheritable handles are needed for the child to write through them. NUL swallows the
        // child's test output, and the file catches its error text.
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        KernelHandle nul(CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr));
        KernelHandle errors(CreateFileW((home.home() + L"stderr.txt").c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                        CREATE_ALWAYS, 0, nullptr));
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = nul.get();
        startup.hStdError = errors.get();
        // The path is quoted because it may contain spaces. The filter alone would not run a test
        // marked DISABLED_, so the first flag is needed too.
        std::wstring commandLine = L"\"" + standin::testExecutable() +
                                   L"\" --gtest_also_run_disabled_tests --gtest_filter=StandinExitChild.*";
        // No environment block is passed below, so the child gets a copy of this process's
        // variables as they are at creation.
        SetEnvironmentVariableW(L"STANDIN_CHILD_HOME", home.home().c_str());
        SetEnvironmentVariableW(L"STANDIN_CHILD_MODE", c.mode);
        PROCESS_INFORMATION process{};
        // CreateProcessW may write to the command line, so it gets a mutable buffer.
        BOOL started = CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                      &startup, &process);
        // Cleared before the assertion, so that a failed start does not leave them set. With them
        // set, the child test would run in earnest inside this process.
        SetEnvironmentVariableW(L"STANDIN_CHILD_HOME", nullptr);
        SetEnvironmentVariableW(L"STANDIN_CHILD_MODE", nullptr);
        ASSERT_TRUE(started) << GetLastError();
        KernelHandle processHandle(process.hProcess), threadHandle(process.hThread);
        ASSERT_EQ(WaitForSingleObject(process.hProcess, 120000), WAIT_OBJECT_0);
        DWORD exitCode = 0;
        GetExitCodeProcess(process.hProcess, &exitCode);
        errors.reset();

        std::string code = std::to_string(c.code);
        // An exit code is unsigned: -1 arrives as 0xFFFFFFFF, and the cast brings the expected
        // value to the same form.
        EXPECT_EQ(exitCode, DWORD(c.code)) << standin::utf8(c.mode);
        // A failed Google Test run also exits with 1, the code the helper case expects, so the
        // hook's file and the record are what prove the way out.
        EXPECT_EQ(standin::readFile(home.home() + L"hook.txt"), code) << standin::utf8(c.mode);
        EXPECT_EQ(standin::readFile(home.home() + L"stderr.txt"), c.errorText) << standin::utf8(c.mode);
        std::vector<std::string> record = home.record();
        // Guards the iterator arithmetic below, which needs at least three lines.
        ASSERT_GE(record.size(), 3u);
        // These last lines fix the order: the request, then the hook, then the end of the process.
        EXPECT_EQ(std::vector<std::string>(record.end() - 3, record.end()),
                  (std::vector<std::string>{"exit " + code, "hook exit " + code, "exitprocess " + code}));
    }
}
