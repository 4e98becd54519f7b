// What the stand-in's Java methods do when a launcher calls them.
#include <windows.h>

#include "call_record.h"
#include "clock_event.h"
#include "host_machine.h"
#include "own_window.h"
#include "record.h"
#include "standin_config.h"
#include "standin_jni.h"
#include "text_utf.h"

namespace {

jvalue zero() {
    jvalue value;
    // j is as wide as the whole union, so this clears the other members too: l reads as null, i
    // and z as 0.
    value.j = 0;
    return value;
}

jvalue objectResult(FakeObject* object) {
    jvalue value = zero();
    value.l = refOf(object);
    return value;
}

bool is(const FakeMethod* method, const char* name, const char* signature) {
    return method->name == name && method->signature == signature;
}

FakeObject* argument(const jvalue* args, size_t index, const char* function) {
    return objectOf(args[index].l, function);
}

std::u16string simpleName(const std::string& className) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so "Main" stays whole while
    // "java/lang/String" gives "String".
    return utf16FromUtf8(className.substr(className.rfind('/') + 1));
}

// "<class>: <message>" and one "at" line inside the method that threw.
std::u16string generatedTrace(const std::string& exceptionClass, const std::u16string& message,
                              const FakeMethod* thrower) {
    std::u16string trace = utf16FromUtf8(dottedName(exceptionClass));
    if (!message.empty()) trace += u": " + message;
    return trace + u"\r\n\tat " + utf16FromUtf8(dottedName(thrower->className)) + u"." +
           utf16FromUtf8(thrower->name) + u"(" + simpleName(thrower->className) + u".java)\r\n";
}

void sleepFor(long long millis) {
    // The check also keeps negative values from the cast, which would turn -1 into INFINITE.
    if (millis > 0) Sleep(DWORD(millis));
}

jvalue runMain(FakeMethod* method) {
    const StandinConfig& config = standinConfig();
    if (!config.mainPrint.empty()) writeToSystemStream(false, config.mainPrint);
    if (!config.mainPrintError.empty()) writeToSystemStream(true, config.mainPrintError);
    if (!config.mainWaitsForFile.empty()) {
        std::wstring file(config.mainWaitsForFile.begin(), config.mainWaitsForFile.end());
        for (int waited = 0; waited < 120000 && GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES;
             waited += 20)
            Sleep(20);
    }
    waitForOwnWindow(config.mainWaitsForWindow, config.windowWaitMillis);
    sleepFor(config.mainRunMillis);
    if (config.mainExits) exitLikeVm(jint(config.mainExitCode));
    if (!config.mainThrows.empty()) {
        std::u16string trace = !config.stackTrace.empty()
                                   ? config.stackTrace
                                   : generatedTrace(config.mainThrows, config.mainThrowsMessage, method);
        FakeObject* thrown = throwNew(config.mainThrows, config.mainThrowsMessage, trace, config.printStackTraceThrows);
        if (config.emptyStackTrace) thrown->trace.clear();
    }
    recordClockEvent("mainreturn");
    return zero();
}

jvalue runSecondaryMain(FakeMethod* method, const jvalue* args) {
    const StandinConfig& config = standinConfig();
    recordClockEvent("secondarymain");
    if (config.recordWorkingFolder) recordEvent(workingFolderLine());
    sleepFor(config.secondaryMainRunMillis);
    if (!config.secondaryMainThrows.empty()) {
        throwNew(config.secondaryMainThrows, u"", generatedTrace(config.secondaryMainThrows, u"", method));
        // The exception stays pending, which keeps invokeMethod from recording a return.
        return zero();
    }
    jvalue result = zero();
    // A secondaryMain that does not return int gets neither the configured result nor its argument
    // back.
    if (resultType(method->signature) != 'I') return result;
    result.i = jint(config.secondaryMainResult);
    if (config.secondaryMainAnswersArgument) {
        FakeObject* array = argument(args, 0, "secondaryMain");
        // A missing array, an empty one and a null first element all end as empty text for
        // parseNumber. The number replaces the configured result.
        FakeObject* first = array && !array->elements.empty() ? array->elements[0] : nullptr;
        result.i = jint(parseNumber(first ? stringText(first) : std::u16string(), 0));
    }
    return result;
}

// A service's stop: main's wait for its file ends, as a server's stop
// method lets its main thread go.
jvalue runStopMethod(FakeMethod* method) {
    const StandinConfig& config = standinConfig();
    if (config.stopMethodBlocks)
        for (;;) Sleep(1000);
    if (!config.stopMethodThrows.empty()) {
        throwNew(config.stopMethodThrows, u"", generatedTrace(config.stopMethodThrows, u"", method));
        return zero();
    }
    if (!config.mainWaitsForFile.empty()) {
        std::wstring file(config.mainWaitsForFile.begin(), config.mainWaitsForFile.end());
        HANDLE created = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
        if (created != INVALID_HANDLE_VALUE) CloseHandle(created);
    }
    return zero();
}

// Mode 3, a module: "module/class" loads the class, a bare "module" the
// class its MainClass attribute names; as the JDK's helper, an unknown
// module or one without a main class is reported and ends the VM.
jvalue checkAndLoadModuleMain(const std::string& value) {
    std::string module = value.substr(0, value.find('/'));
    std::string attribute;
    bool known = false;
    for (const std::string& entry : standinConfig().modules) {
        if (entry.substr(0, entry.find(':')) != module) continue;
        known = true;
        if (entry.find(':') != std::string::npos) attribute = entry.substr(entry.find(':') + 1);
    }
    if (!known) {
        writeToSystemStream(true, u"Error: Module " + utf16FromUtf8(module) + u" not found\r\n");
        exitLikeVm(1);
    }
    std::string className = value.find('/') != std::string::npos ? value.substr(value.find('/') + 1) : attribute;
    if (className.empty()) {
        writeToSystemStream(true, u"Error: no main class specified\r\n");
        exitLikeVm(1);
    }
    std::string name = slashedName(className);
    if (!classExists(name)) {
        throwNew("java/lang/NoClassDefFoundError", utf16FromUtf8(name));
        return zero();
    }
    return objectResult(classObject(name));
}

jvalue checkAndLoadMain(const jvalue* args) {
    if (args[1].i == 3) return checkAndLoadModuleMain(utf8FromUtf16(stringText(argument(args, 2, "checkAndLoadMain"))));
    std::string name = slashedName(utf8FromUtf16(stringText(argument(args, 2, "checkAndLoadMain"))));
    std::u16string dotted = utf16FromUtf8(dottedName(name));
    bool loadable = classExists(name);
    if (standinConfig().launcherHelper == LauncherHelperMode::Exit) {
        // What the JDK's own helper does: report on the error stream and exit.
        if (!loadable) {
            writeToSystemStream(true, u"Error: Could not find or load main class " + dotted + u"\r\n");
            exitLikeVm(1);
        }
        if (!methodExists(name, "main", "([Ljava/lang/String;)V", true)) {
            writeToSystemStream(true, u"Error: Main method not found in class " + dotted +
                                          u", please define the main method as:\r\n"
                                          u"   public static void main(String[] args)\r\n");
            exitLikeVm(1);
        }
    }
    if (!loadable) {
        throwNew("java/lang/NoClassDefFoundError", utf16FromUtf8(name));
        return zero();
    }
    return objectResult(classObject(name));
}

jvalue runSystemMethod(FakeMethod* method, const jvalue* args) {
    if (is(method, "exit", "(I)V")) exitLikeVm(args[0].i);
    FakeObject* stream = argument(args, 0, "System");
    // An object that is not a PrintStream counts as null, so the system stream is then set to
    // null.
    if (stream && stream->kind != ObjectKind::PrintStream) stream = nullptr;
    (method->name == "setOut" ? vmState().out : vmState().err) = stream;
    return zero();
}

// Fills in an object that already exists. Throwables are chosen by kind, not by name, so that all
// exception classes share one branch; an object that fits no branch stays as it was.
void construct(FakeMethod* method, FakeObject* self, const jvalue* args) {
    const std::string& cls = method->className;
    if (cls == "java/lang/String") {
        // The "()V" form has no arguments, so args[0] must not be read for it.
        FakeObject* source = method->signature == "()V" ? nullptr : argument(args, 0, "String.<init>");
        self->text = source ? source->text : std::u16string();
    } else if (cls == "java/io/FileOutputStream") {
        FakeObject* path = argument(args, 0, "FileOutputStream.<init>");
        if (!path) {
            throwNew("java/lang/NullPointerException", u"");
            return;
        }
        // Only this signature has a second argument; the test on the left keeps args[1] from being
        // read for the others.
        bool append = method->signature == "(Ljava/lang/String;Z)V" && args[1].z;
        openFileStream(self, path->text, append);
    } else if (cls == "java/io/PrintStream") {
        self->target = argument(args, 0, "PrintStream.<init>");
        if (!self->target) throwNew("java/lang/NullPointerException", u"");
    } else if (self->kind == ObjectKind::Throwable) {
        FakeObject* message = method->signature == "()V" ? nullptr : argument(args, 0, "Throwable.<init>");
        self->text = message ? message->text : std::u16string();
        // The trace is set at construction, as in Java, and method is the constructor here, so its
        // "at" line names <init> of the exception class.
        self->trace = generatedTrace(cls, self->text, method);
    }
}

jvalue runInstanceMethod(FakeMethod* method, FakeObject* self, const jvalue* args) {
    if (method->name == "<init>") {
        construct(method, self, args);
        return zero();
    }
    if (is(method, "toString", "()Ljava/lang/String;")) {
        if (self->kind == ObjectKind::String) return objectResult(self);
        if (self->kind == ObjectKind::ByteArrayStream) return objectResult(newString(self->text));
        std::u16string name = utf16FromUtf8(dottedName(self->className));
        // With the message "no", an x/E gives "x.E: no"; without a message it gives just "x.E".
        if (self->kind == ObjectKind::Throwable)
            return objectResult(newString(self->text.empty() ? name : name + u": " + self->text));
        return objectResult(newString(name + u"@1b6d3586"));
    }
    jvalue result = zero();
    if (is(method, "hashCode", "()I")) {
        // The same number that toString prints after the "@", so the two agree as they do for a
        // plain Java object.
        result.i = 0x1b6d3586;
    } else if (is(method, "length", "()I")) {
        result.i = jint(self->text.size());
    } else if (method->name == "print" || method->name == "println") {
        FakeObject* text = argument(args, 0, "PrintStream.print");
        writeToStream(self, stringText(text) + (method->name == "println" ? u"\r\n" : u""));
    } else if (is(method, "getMessage", "()Ljava/lang/String;")) {
        // Empty text stands for "no message", which is also how construct stores a null one, so
        // the answer is then null.
        if (!self->text.empty()) result.l = refOf(newString(self->text));
    } else if (is(method, "printStackTrace", "()V")) {
        writeToSystemStream(true, self->trace);
    } else if (is(method, "printStackTrace", "(Ljava/io/PrintStream;)V")) {
        FakeObject* stream = argument(args, 0, "printStackTrace");
        if (!stream) {
            throwNew("java/lang/NullPointerException", u"");
        } else if (self->traceThrows) {
            // Fails after its first line, as a throwable whose getMessage throws.
            size_t lineEnd = self->trace.find(u'\n');
            // lineEnd + 1 keeps the line feed. With no line feed npos is passed on unchanged and
            // takes the whole trace; npos + 1 would wrap to 0 and write nothing.
            writeToStream(stream, self->trace.substr(0, lineEnd == std::u16string::npos ? lineEnd : lineEnd + 1));
            throwNew("java/lang/IllegalStateException", u"printStackTrace failed");
        } else {
            writeToStream(stream, self->trace);
        }
    }
    return result;
}

}  // namespace

jvalue invokeMethod(const char* jniFunction, FakeMethod* method, FakeObject* self, const jvalue* args) {
    // Strings are built for every argument; their constructors would bury
    // the interesting calls.
    bool quiet = method->className == "java/lang/String" && method->name == "<init>";
    if (!quiet) recordEvent(describeCall(jniFunction, method, args));
    bool application = !isPlatformClass(method->className) && method->isStatic;

    jvalue result = zero();
    if (!method->isStatic)
        result = runInstanceMethod(method, self, args);
    else if (method->className == "sun/launcher/LauncherHelper")
        result = checkAndLoadMain(args);
    else if (method->className == "java/lang/System")
        result = runSystemMethod(method, args);
    else if (method->name == "main")
        result = runMain(method);
    else if (method->name == "secondaryMain")
        result = runSecondaryMain(method, args);
    else if (method->name == standinConfig().stopMethod)
        result = runStopMethod(method);

    if (application && !pendingException()) recordEvent(describeReturn(method, result));
    return result;
}
