#pragma once
// The one way the launcher shows its errors: a message box with the error
// icon and the system's default caption, modal to the given owner (the splash
// window while it exists, otherwise none). The console launcher writes the
// same text to standard error instead, and a service to its message sink.
#include <windows.h>

#include <string>
#include <vector>

#include "messages/message_format.h"
#include "messages/string_ids.h"

std::wstring loadText(unsigned id);
// Where a process that must show no window sends its messages instead (a
// service started by the service manager); null for the usual way.
using MessageSink = void (*)(const std::wstring& text);
void sendMessagesTo(MessageSink sink);
void showError(HWND owner, const std::wstring& text);
void showError(HWND owner, unsigned id);
void showFormattedError(HWND owner, const std::wstring& format, const std::vector<MessageArgument>& arguments);
// Good news, in a box with the information icon or on standard error.
void showInformation(HWND owner, const std::wstring& text);
// String 202 with a description (a string id) and a Windows error code.
void showWindowsError(HWND owner, unsigned descriptionId, unsigned long errorCode);
