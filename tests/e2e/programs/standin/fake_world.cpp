// The classes and methods of the stand-in VM: a few platform classes with
// the members a launcher uses, and application classes made to measure by
// standin.ini.
#include <cstring>

#include "standin_config.h"
#include "standin_jni.h"

namespace {

// The closing slash keeps a name such as javafx/App out of "java/", so it counts as an application
// class.
const char* const platformPackages[] = {"java/", "javax/", "sun/", "jdk/", "com/sun/"};

const char* const platformClasses[] = {
    "java/lang/Object",     "java/lang/String",           "java/lang/Class",
    "java/lang/System",     "java/lang/Throwable",        "java/io/OutputStream",
    "java/io/PrintStream",  "java/io/FileOutputStream",   "java/io/ByteArrayOutputStream",
};

bool startsWith(const std::string& text, const char* prefix) {
    // A text shorter than the prefix compares as unequal, so it needs no length check.
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

bool endsWith(const std::string& text, const char* suffix) {
    size_t length = std::strlen(suffix);
    // The size is tested first because the subtraction is unsigned and would wrap for a text
    // shorter than the suffix.
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

bool isMissingApplicationClass(const std::string& name) {
    for (const std::string& missing : standinConfig().missingClasses)
        if (missing == "*" || missing == name) return true;
    return false;
}

struct MemberEntry {
    const char* className;   // null: every class
    const char* name;
    const char* signature;
};

// Constructors and instance methods.
const MemberEntry instanceMembers[] = {
    {nullptr, "toString", "()Ljava/lang/String;"},
    {nullptr, "hashCode", "()I"},
    {"java/lang/String", "<init>", "([C)V"},
    {"java/lang/String", "<init>", "(Ljava/lang/String;)V"},
    {"java/lang/String", "<init>", "()V"},
    {"java/lang/String", "length", "()I"},
    {"java/io/FileOutputStream", "<init>", "(Ljava/lang/String;Z)V"},
    {"java/io/FileOutputStream", "<init>", "(Ljava/lang/String;)V"},
    {"java/io/PrintStream", "<init>", "(Ljava/io/OutputStream;)V"},
    {"java/io/PrintStream", "<init>", "(Ljava/io/OutputStream;Z)V"},
    {"java/io/PrintStream", "print", "(Ljava/lang/String;)V"},
    {"java/io/PrintStream", "println", "(Ljava/lang/String;)V"},
    {"java/io/PrintStream", "flush", "()V"},
    {"java/io/ByteArrayOutputStream", "<init>", "()V"},
};

// Consulted only after isThrowableClass has accepted the class, which is why the rows need no
// class name.
const MemberEntry throwableMembers[] = {
    {nullptr, "<init>", "()V"},
    {nullptr, "<init>", "(Ljava/lang/String;)V"},
    {nullptr, "printStackTrace", "(Ljava/io/PrintStream;)V"},
    {nullptr, "printStackTrace", "()V"},
    {nullptr, "getMessage", "()Ljava/lang/String;"},
};

const MemberEntry staticMembers[] = {
    {"java/lang/System", "exit", "(I)V"},
    {"java/lang/System", "setOut", "(Ljava/io/PrintStream;)V"},
    {"java/lang/System", "setErr", "(Ljava/io/PrintStream;)V"},
};

// Taking the table by reference lets N follow its length, so rows can be added freely. Signatures
// must match to the letter; no overload or inherited member is looked for.
template <size_t N>
bool listed(const MemberEntry (&entries)[N], const std::string& className, const std::string& name,
            const std::string& signature) {
    for (const MemberEntry& entry : entries)
        if ((!entry.className || className == entry.className) && name == entry.name &&
            signature == entry.signature)
            return true;
    return false;
}

}  // namespace

bool isPlatformClass(const std::string& name) {
    for (const char* package : platformPackages)
        if (startsWith(name, package)) return true;
    return false;
}

// Judged by name alone: app/LoadError is a throwable through its ending, and a class named in the
// settings is one whatever its ending.
bool isThrowableClass(const std::string& name) {
    return name == "java/lang/Throwable" || endsWith(name, "Exception") || endsWith(name, "Error") ||
           name == standinConfig().mainThrows || name == standinConfig().secondaryMainThrows ||
           name == standinConfig().stopMethodThrows;
}

bool classExists(const std::string& name) {
    // Class names use slashes here, so the dotted form java.lang.String is refused.
    if (name.empty() || name.find('.') != std::string::npos) return false;
    // Must come before the platform test: the name starts with "sun/" but is not in
    // platformClasses, so it would be reported as absent in every mode.
    if (name == "sun/launcher/LauncherHelper")
        return standinConfig().launcherHelper != LauncherHelperMode::Missing;
    if (!isPlatformClass(name)) return !isMissingApplicationClass(name);
    for (const char* known : platformClasses)
        if (name == known) return true;
    // Platform exceptions need no row of their own: java/io/IOException exists by its ending,
    // while java/util/List does not exist.
    return isThrowableClass(name);
}

// Tells whether the class would have the member, without asking classExists; a missing application
// class can still get true for main.
bool methodExists(const std::string& className, const std::string& name,
                  const std::string& signature, bool isStatic) {
    const StandinConfig& config = standinConfig();
    if (!isStatic) {
        return listed(instanceMembers, className, name, signature) ||
               (isThrowableClass(className) && listed(throwableMembers, className, name, signature));
    }
    if (className == "sun/launcher/LauncherHelper")
        return name == "checkAndLoadMain" && signature == "(ZILjava/lang/String;)Ljava/lang/Class;" &&
               config.launcherHelper != LauncherHelperMode::NoMethod;
    // Returns for platform classes before the application rules, so java/lang/String has no main
    // whatever the settings say.
    if (isPlatformClass(className)) return listed(staticMembers, className, name, signature);
    if (name == "main")
        return signature == "([Ljava/lang/String;)V" && config.mainMethod == MainMethodMode::Present;
    // Tested before secondaryMain: a stop method configured under that name hides the form
    // returning int.
    if (!config.stopMethod.empty() && name == config.stopMethod) return signature == "([Ljava/lang/String;)V";
    if (name == "secondaryMain")
        return (signature == "([Ljava/lang/String;)V" && config.secondaryMain == SecondaryMainForm::Void) ||
               (signature == "([Ljava/lang/String;)I" && config.secondaryMain == SecondaryMainForm::Int);
    return false;
}

// Gives one letter per parameter, with L for objects and arrays alike: "([CILjava/lang/String;Z)V"
// becomes "LILZ".
std::string parameterTypes(const std::string& signature) {
    std::string types;
    // Without an opening parenthesis the index starts at the end, the loop is skipped and the
    // result is empty.
    size_t i = signature.empty() || signature[0] != '(' ? signature.size() : 1;
    while (i < signature.size() && signature[i] != ')') {
        char c = signature[i];
        if (c == '[') {
            while (i < signature.size() && signature[i] == '[') ++i;
            // Moves to the semicolon of an object array's element type; for a primitive one the
            // index already stands on its letter. The step at the end of the loop then passes it.
            if (i < signature.size() && signature[i] == 'L') i = signature.find(';', i);
            types += 'L';
        } else if (c == 'L') {
            i = signature.find(';', i);
            types += 'L';
        } else {
            types += c;
        }
        // A class name without its semicolon leaves npos in the index. Adding one would wrap it to
        // 0 and scan the signature again from the start, so the loop ends here.
        if (i == std::string::npos) break;
        ++i;
    }
    return types;
}

// Reduces the result to one letter in the same way: "()[C" gives L and "()V" gives V. A signature
// with nothing after the parenthesis, or without one, gives a question mark.
char resultType(const std::string& signature) {
    size_t close = signature.find(')');
    if (close == std::string::npos || close + 1 >= signature.size()) return '?';
    char c = signature[close + 1];
    return c == '[' ? 'L' : c;
}
