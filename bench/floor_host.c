/* The floor of an in-process Java launch: the least any host must do with
 * a runtime in <own folder>\jre. It puts the runtime's bin folder on Path
 * (a real jvm.dll finds its C runtime there), loads bin\server\jvm.dll,
 * creates the VM on a thread of its own, calls the main class's main with
 * no arguments and destroys the VM. No settings, no search, no messages:
 * whatever a launcher takes beyond this is its own cost. */
#include <windows.h>
#include <jni.h>

typedef jint(JNICALL* CreateJavaVm)(JavaVM**, void**, void*);

static wchar_t home[MAX_PATH];
static CreateJavaVm createJavaVm;
static char classPathOption[MAX_PATH + 32];

static DWORD WINAPI runMain(void* unused) {
    JavaVMOption options[1];
    JavaVMInitArgs args;
    JavaVM* vm = NULL;
    JNIEnv* env = NULL;
    jclass mainClass;
    jmethodID mainMethod;
    jobjectArray arguments;
    (void)unused;
    options[0].optionString = classPathOption;
    options[0].extraInfo = NULL;
    args.version = JNI_VERSION_1_2;
    args.nOptions = 1;
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    if (createJavaVm(&vm, (void**)&env, &args) != JNI_OK) return 2;
    mainClass = (*env)->FindClass(env, "com/example/App");
    mainMethod = mainClass ? (*env)->GetStaticMethodID(env, mainClass, "main", "([Ljava/lang/String;)V") : NULL;
    arguments = (*env)->NewObjectArray(env, 0, (*env)->FindClass(env, "java/lang/String"), NULL);
    if (mainMethod == NULL || arguments == NULL) return 3;
    (*env)->CallStaticVoidMethod(env, mainClass, mainMethod, arguments);
    (*vm)->DetachCurrentThread(vm);
    (*vm)->DestroyJavaVM(vm);
    return 0;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    wchar_t path[32768], library[MAX_PATH + 32];
    DWORD length = GetModuleFileNameW(NULL, home, MAX_PATH), pathLength;
    HMODULE vmLibrary;
    HANDLE thread;
    DWORD result = 1;
    (void)instance; (void)previous; (void)commandLine; (void)show;
    while (length > 0 && home[length - 1] != L'\\') --length;
    home[length] = 0;
    wsprintfA(classPathOption, "-Djava.class.path=%ls%ls", home, L"app.jar");
    lstrcatW(home, L"jre");

    wsprintfW(path, L"%s\\bin;", home);
    pathLength = lstrlenW(path);
    GetEnvironmentVariableW(L"Path", path + pathLength, 32768 - pathLength);
    SetEnvironmentVariableW(L"Path", path);

    wsprintfW(library, L"%s\\bin\\server\\jvm.dll", home);
    vmLibrary = LoadLibraryW(library);
    if (vmLibrary == NULL) return 4;
    createJavaVm = (CreateJavaVm)GetProcAddress(vmLibrary, "JNI_CreateJavaVM");
    if (createJavaVm == NULL) return 5;
    thread = CreateThread(NULL, 0, runMain, NULL, 0, NULL);
    if (thread == NULL) return 6;
    WaitForSingleObject(thread, INFINITE);
    GetExitCodeThread(thread, &result);
    CloseHandle(thread);
    return (int)result;
}
