#pragma once
// An .ico file as an application hands it over for its launcher's icon:
// its header, its directory and every image it lists, each a PNG or a
// device-independent bitmap whose size is the one its entry gives. No
// Windows header: the check runs on any build machine.
#include <string>

// True when every image is whole and matches its entry; otherwise `error`
// says what is wrong and with which image (counted from 1).
bool checkIconFile(const std::string& bytes, std::string& error);
