#pragma once
// The launcher's texts in the languages an application gives: the string
// table and dialogs 201 and 231 once per language, in place of the built-in
// German ones. The image then holds exactly the languages given, and the
// resource loader picks the user's among them.
#include <string>
#include <vector>

#include "brand/message_file.h"
#include "brand/pe_resources.h"

// The language whose texts the image's others are checked against and
// shaped after: German where the image has it (the built-in texts), else
// the lowest language of its string tables (an image branded before with
// other languages only); 0 when it has none.
std::uint16_t referenceLanguage(const std::vector<ImageResource>& resources);

// The image's own texts in the reference language as a message file: what
// every file given must match.
bool launcherMessages(const std::vector<ImageResource>& resources, MessageFile& messages, std::string& error);

// Replaces the image's string tables and dialogs with one set per file, in
// the order given. False with the reason (naming the file's position) when a
// file does not match the launcher's own texts, two name one language, or
// a file's download address (string 232) is no web address.
bool applyMessageFiles(const std::vector<MessageFile>& files, std::vector<ImageResource>& resources,
                       std::string& error);
