#pragma once
// The record: an append-only UTF-8 file in the runtime home, one event per
// line, written through to the file system with each event so that it
// survives a crash or an ExitProcess of the host. Both DLLs of the stand-in
// append to the same file.
#include <string>

// The runtime home of the DLL that holds this code: the folder that holds
// its "bin" folder (`levelsUp` folders above the DLL's own folder), or the
// parent of that folder when it is named "jre". Ends in a backslash.
std::wstring standinHome(int levelsUp);

// Where the record goes: home + "standin-record.txt".
void setRecordHome(const std::wstring& home);
const std::wstring& recordHome();

// At a DLL's load: the record goes to its runtime home (see standinHome),
// and its first line says which file was loaded.
void recordLoadOfThisDll(int levelsUp);

// Appends the lines in one write; a missing final line break is added.
// With STANDIN_RECORD_AT_END set (benchmarks) the lines are held until the
// VM is destroyed or flushRecord is called.
void recordEvent(const std::string& lines);

// Writes what is held (at the DLL's unload).
void flushRecord();

// Shorthands for values inside an event.
std::string recordText(const std::u16string& text);   // UTF-16 text, escaped
std::string recordWide(const std::wstring& text);      // wide text, escaped
std::string recordBytes(const char* bytes);            // UTF-8 bytes, escaped; "<null>" for null
std::string recordAnsi(const char* text);              // ANSI code page text, escaped; "<null>" for null
