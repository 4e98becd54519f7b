#pragma once
// How the stand-in runtime behaves: section [Standin] of <home>\standin.ini.
// Every key is optional; without the file the runtime behaves like a healthy
// one whose application classes all have a `main` that returns at once.
// README.md lists the keys.
#include <string>
#include <vector>

enum class MainMethodMode { Present, Missing, MissingSilently };
enum class SecondaryMainForm { None, Void, Int };
enum class LauncherHelperMode { Present, Missing, NoMethod, Exit };

struct StandinConfig {
    long long createResult = 0;
    long long createDelayMillis = 0;            // a VM that takes a while to start
    std::u16string createWaitsForWindow;        // creation waits until its process shows a window of this class
    bool refusesDump = false;                   // creation with archive options to write ends the process
    long long defaultStackSize = 0;
    std::vector<std::string> recordedVariables;  // environment variables recorded at VM creation
    bool recordMemoryStatus = false;            // record what GlobalMemoryStatus reports at VM creation
    bool recordWorkingFolder = false;           // "workingfolder" lines at VM creation and secondaryMain
    bool recordClock = false;                   // "clock" lines at main's return and DestroyJavaVM
    bool recordThreadStack = false;             // the stack the creating thread was given, at VM creation
    std::vector<std::string> rejectedOptions;   // option prefixes taken as unrecognised
    std::vector<std::string> missingClasses;    // "/" form; "*" means every application class
    // The boot layer's modules, "name" or "name:main.Class" (its MainClass attribute).
    std::vector<std::string> modules;
    LauncherHelperMode launcherHelper = LauncherHelperMode::Present;

    MainMethodMode mainMethod = MainMethodMode::Present;
    std::string mainThrows;                     // exception class, "/" form; empty: no exception
    std::u16string mainThrowsMessage;
    std::u16string stackTrace;                  // printStackTrace text; empty: a generated one
    bool printStackTraceThrows = false;
    bool emptyStackTrace = false;               // printStackTrace writes nothing at all
    bool mainExits = false;
    long long mainExitCode = 0;
    long long mainRunMillis = 0;
    std::u16string mainWaitsForFile;            // main runs until this file exists (at most two minutes)
    std::u16string mainWaitsForWindow;          // main runs until its process shows a window of this class
    long long windowWaitMillis = 120000;        // the longest either window wait takes; 0 looks once
    std::u16string mainPrint;                   // written to System.out by main
    std::u16string mainPrintError;              // then written to System.err by main

    SecondaryMainForm secondaryMain = SecondaryMainForm::None;
    long long secondaryMainResult = 0;
    bool secondaryMainAnswersArgument = false;  // the int form returns the number in its first argument
    long long secondaryMainRunMillis = 0;
    std::string secondaryMainThrows;

    // A service's stop method: static void <name>(String[]) of every
    // application class. It lets main's file wait end, unless it blocks
    // for ever or throws.
    std::string stopMethod;
    bool stopMethodBlocks = false;
    std::string stopMethodThrows;

    long long destroyDelayMillis = 0;
    long long attachResult = 0;
    long long detachResult = 0;
};

// Reads <home>\standin.ini (missing file, section or key: the defaults).
StandinConfig readStandinConfig(const std::wstring& home);

// The configuration of this process, read on first use from the record home.
const StandinConfig& standinConfig();
