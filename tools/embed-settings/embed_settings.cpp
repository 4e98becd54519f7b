// embed-settings: enciphers a launcher settings file into the two RCDATA
// resources the launcher reads at start-up, plus a resource script that
// names them.
//
//   9000  the passphrase of 8000 as UTF-16LE, enciphered with the Upgrade Code
//   8000  the settings text as UTF-16LE (CR LF line ends), enciphered with
//         that passphrase
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "settings/settings_cipher.h"
#include "settings/settings_text_decoding.h"

namespace {

namespace fs = std::filesystem;

// Turns command-line options and one settings file into two enciphered binaries and the resource
// script that ties them together. Control runs straight through main: parse and check the options,
// read and decode the file, normalise its line ends, encipher both texts in memory, then create
// the folder and write. The passphrase links the two outputs, since it is the plain text of one
// and the key of the other, so both must come from the same run. Helpers report trouble through an
// error string and a false result, which main turns into an exit code.
const char kUsage[] =
    "Usage: embed-settings --settings FILE --upgrade-code TEXT --passphrase TEXT --out-dir DIR\n"
    "\n"
    "Enciphers a launcher settings file into the resources the launcher deciphers\n"
    "at start-up and writes into DIR:\n"
    "  settings-9000.bin      RCDATA 9000: the passphrase, enciphered with the upgrade code\n"
    "  settings-8000.bin      RCDATA 8000: the settings text, enciphered with the passphrase\n"
    "  embedded-settings.rc   a resource script naming both (neutral language)\n"
    "\n"
    "  --settings FILE        settings text, UTF-8 (with or without BOM) or UTF-16LE with BOM;\n"
    "                         line ends become CR LF\n"
    "  --upgrade-code TEXT    the \"Upgrade Code\" of the settings file beside the launcher;\n"
    "                         its bytes are used as given, so they must be what the launcher\n"
    "                         narrows the code to in its ANSI code page (ASCII is safe)\n"
    "  --passphrase TEXT      passphrase for the settings text, stored in resource 9000;\n"
    "                         printable ASCII, not empty\n"
    "  --out-dir DIR          output folder, created when missing\n"
    "  --help                 show this text\n"
    "\n"
    "The cipher (MD5, 40-bit RC4) hides the settings from casual reading only;\n"
    "keep secrets out of them.\n";

// The have flags record that an option was given, which an empty string alone can't show: an
// absent option and one given as "" get different messages.
struct Options {
    std::string settingsFile;
    std::string upgradeCode;
    std::string passphrase;
    std::string outDir;
    bool haveSettings = false, haveUpgradeCode = false, havePassphrase = false, haveOutDir = false;
};

// Exit code 2 marks a bad command line, so a build script can tell it from a failure while
// working, which gives 1.
int usageError(const std::string& message) {
    std::fprintf(stderr, "embed-settings: %s\nTry 'embed-settings --help'.\n", message.c_str());
    return 2;
}

int failure(const std::string& message) {
    std::fprintf(stderr, "embed-settings: %s\n", message.c_str());
    return 1;
}

// Accepts 0x20 to 0x7E: a space passes, while a tab (0x09) or a UTF-8 byte such as 0xC3 fails. An
// empty text passes too, so a caller that needs content must test for that itself.
bool isPrintableAscii(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

bool readFile(const fs::path& path, std::string& bytes, std::string& error) {
    std::error_code code;
    // Some platforms let a stream open a folder and fail only on reading, so folders are caught
    // first. The error code is ignored on purpose of flow: a missing path yields false here and is
    // reported by the open below.
    if (fs::is_directory(path, code)) {
        error = "cannot read " + path.string() + ": it is a folder";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream content;
    // Inserting an empty file's buffer sets the fail bit on content, not on in, so an empty file
    // still returns true with no bytes; main rejects the empty text later.
    content << in.rdbuf();
    if (in.bad()) {
        error = "cannot read " + path.string();
        return false;
    }
    bytes = content.str();
    return true;
}

bool writeFile(const fs::path& path, const std::string& bytes, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so an error that shows up only then, such as a full disk, is
    // still seen by the check below.
    if (out) out.close();
    if (!out) {
        error = "cannot write " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Copies by range, so zero bytes, common in binary data, are kept and don't end the string.
std::string asBytes(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The two file names must match those main writes, and the numbers must match the resources the
// launcher looks up.
const char kResourceScript[] =
    "// Enciphered launcher settings, made by embed-settings. The file names are\n"
    "// looked up beside this script (or on the resource compiler's include path).\n"
    "LANGUAGE 0, 0\n"
    "9000 RCDATA \"settings-9000.bin\"\n"
    "8000 RCDATA \"settings-8000.bin\"\n";

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        if (name == "--help" || name == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // Both pointers are set together by the matching branch, so the checks and the store below
        // serve the four options alike.
        std::string* value = nullptr;
        bool* seen = nullptr;
        if (name == "--settings") value = &options.settingsFile, seen = &options.haveSettings;
        else if (name == "--upgrade-code") value = &options.upgradeCode, seen = &options.haveUpgradeCode;
        else if (name == "--passphrase") value = &options.passphrase, seen = &options.havePassphrase;
        else if (name == "--out-dir") value = &options.outDir, seen = &options.haveOutDir;
        else return usageError("unknown argument '" + name + "'");
        if (*seen) return usageError(name + " given twice");
        // The next argument is taken whatever it looks like: "--settings --out-dir" makes
        // "--out-dir" the settings file name.
        if (i + 1 >= argc) return usageError(name + " needs a value");
        *value = argv[++i];
        *seen = true;
    }
    if (!options.haveSettings) return usageError("--settings is missing");
    if (!options.haveUpgradeCode) return usageError("--upgrade-code is missing");
    if (!options.havePassphrase) return usageError("--passphrase is missing");
    if (!options.haveOutDir) return usageError("--out-dir is missing");
    if (options.settingsFile.empty() || options.outDir.empty())
        return usageError("--settings and --out-dir need a non-empty value");
    // The launcher narrows the deciphered passphrase to its ANSI code page
    // before it hashes it; only ASCII narrows to the same bytes everywhere.
    if (options.passphrase.empty() || !isPrintableAscii(options.passphrase))
        return usageError("--passphrase must be printable ASCII and not empty");
    // This only warns and goes on, unlike the passphrase check, because matching bytes can still
    // give a usable resource.
    if (!isPrintableAscii(options.upgradeCode))
        std::fputs("embed-settings: warning: the upgrade code is not printable ASCII; its bytes are "
                   "used as given and must equal the launcher's ANSI narrowing of it\n",
                   stderr);

    std::string error;
    std::string fileBytes;
    if (!readFile(options.settingsFile, fileBytes, error)) return failure(error);
    std::u16string settings;
    if (!decodeSettingsFile(fileBytes, settings, error)) return failure(options.settingsFile + ": " + error);
    if (settings.empty()) return failure(options.settingsFile + ": the settings text is empty");
    settings = withCrLfLineEnds(settings);

    // Widens each char to one UTF-16 unit, so "ab" becomes 0x0061 0x0062. This is right only for
    // ASCII, which the check above ensures.
    std::u16string passphraseText(options.passphrase.begin(), options.passphrase.end());
    std::vector<std::uint8_t> passphraseResource = encipherText(passphraseText, options.upgradeCode);
    std::vector<std::uint8_t> settingsResource = encipherText(settings, options.passphrase);

    // Nothing touches the disk before this point, so bad input leaves earlier output as it was. A
    // folder that already exists is no error.
    fs::path outDir(options.outDir);
    std::error_code code;
    fs::create_directories(outDir, code);
    if (code) return failure("cannot create " + outDir.string() + ": " + code.message());
    // Writing stops at the first failure, and files already written stay, so after exit code 1 the
    // folder may hold a mix of old and new output.
    if (!writeFile(outDir / "settings-9000.bin", asBytes(passphraseResource), error) ||
        !writeFile(outDir / "settings-8000.bin", asBytes(settingsResource), error) ||
        !writeFile(outDir / "embedded-settings.rc", kResourceScript, error))
        return failure(error);
    return 0;
}
