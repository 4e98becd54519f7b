#pragma once
// What the code that talks to the Java VM needs from the rest of the
// launcher. The JNI code sees only jni.h and this interface, so it builds
// and is tested natively against a real VM too.
#include <string>

class VmHostServices {
public:
    virtual ~VmHostServices() = default;
    // A text of the string table.
    virtual std::wstring text(unsigned stringId) = 0;
    // An error message box, owned by the splash window while there is one.
    virtual void showError(const std::wstring& message) = 0;
    virtual void closeSplash() = 0;
    // Lets hand-overs from a second start through: main is about to run.
    virtual void signalStarted() = 0;
    // Shows an uncaught exception's stack trace; true when the user chose Stop.
    virtual bool reportException(const std::wstring& stackTrace) = 0;
    // Creates the missing folders on the way to a file; errors are ignored.
    virtual void createFoldersForFile(const std::wstring& filePath) = 0;
};
