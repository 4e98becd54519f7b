#pragma once
// The launcher's texts in the languages an application gives: the string
// table and dialogs 201 and 231 once per language, in place of the built-in
// German ones. The image then holds exactly the languages given, and the
// resource loader picks the user's among them.
#include <string>
#include <vector>

#include "brand/message_file.h"
#include "brand/pe_resources.h"

// The image's own texts (German) as a message file: what every file given
// must match.
bool launcherMessages(const std::vector<ImageResource>& resources, MessageFile& messages, std::string& error);

// Replaces the image's string tables and dialogs with one set per file, in
// the order given. False with the reason (naming the file's position) when a
// file does not match the launcher's own texts or two name one language.
bool applyMessageFiles(const std::vector<MessageFile>& files, std::vector<ImageResource>& resources,
                       std::string& error);
