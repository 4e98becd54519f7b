#pragma once
// Ids of the string table (resources/strings.rc). Every text the user sees
// is loaded by one of these.
enum StringId : unsigned {
    kWindowsError = 202,            // %s description, %d error code
    kJniErrorWithReason = 203,      // %s description, %s reason
    kComError = 204,
    kJniError = 205,
    kRuntimeNotFoundServer = 206,   // %s requirement phrase
    kRuntimeNotFound = 207,         // %s requirement phrase
    kModulePathNotFound = 208,
    kClassPathMissing = 209,
    kMainClassMissing = 210,
    kMainClassNotLoadable = 211,    // %s class name
    kCreateJavaVmMissing = 212,
    kJavaVmNotCreated = 213,
    kBrowseForRuntimeTitle = 214,
    kMainClassNotFound = 215,       // %s class name
    kNoMainMethod = 216,
    kPhraseNewestVersion = 217,
    kPhraseMaximumVersion = 218,    // %s
    kPhraseMinimumVersion = 219,    // %s
    kPhraseExactVersion = 220,      // %s
    kPhraseVersionBetween = 221,    // %s, %s
    kVmLibraryNotLoadable = 222,    // %s path, %d error code
    kCannotInitialize = 223,
    kCannotInitializeModule = 224,
    kReasonUnknown = 225,           // JNI result -1
    kReasonDetached = 226,          // -2
    kReasonVersion = 227,           // -3
    kReasonNoMemory = 228,          // -4
    kReasonAlreadyCreated = 229,    // -5
    kReasonInvalidArguments = 230,  // -6
    kCompanionNotStarted = 231,     // description used with 202
    kDownloadAddress = 232,         // the runtime download page
    kNeedsJava9 = 233,              // %s the chosen runtime's version
    kServiceInstalled = 234,        // %s service name
    kServiceRemoved = 235,          // %s service name
    kServiceNotInstalled = 236,     // %s service name, %d error code
    kServiceNotRemoved = 237,       // %s service name, %d error code
    kServiceSettingUnusable = 238,  // %s key, %s value
    kServiceStartsNoCompanion = 239,  // %s the companion's path
    kServiceStopTimedOut = 240,     // %s service name, %d seconds
};
