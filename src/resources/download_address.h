// The address where the runtime-not-found messages send the user: the link
// of dialog 201 and the console launcher's line below the same text.
#pragma once
#define LAUNCHER_DOWNLOAD_ADDRESS "https://www.java.com/de/download/"
