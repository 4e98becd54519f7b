// brand: makes an application's launcher from a finished launcher image.
//
//   brand --image launcher.exe --out DIR/NAME.exe [--name NAME] [--icon FILE.ico]
//         [--product-name TEXT] [--company TEXT] [--description TEXT] [--copyright TEXT]
//         [--product-version A.B.C.D] [--file-version A.B.C.D]
//         [--settings FILE --upgrade-code TEXT --passphrase TEXT]
//         [--dpi-awareness per-monitor|system|unaware] [--messages FILE]...
//         [--download-url https://...] | --help
//
// Writes nothing but the output file, under a temporary name first and then
// renamed, so that a failed run leaves no half-written executable. Bad input
// ends with exit status 1, bad usage with 2, and a message on standard error.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>

#include "brand/brand_choices.h"
#include "brand/image_edit.h"

namespace fs = std::filesystem;

namespace {

int fail(const std::string& why) {
    std::fprintf(stderr, "brand: %s\n", why.c_str());
    return 1;
}

const char kHelp[] =
    "usage: brand --image IMAGE --out FILE [options]\n"
    "Makes an application's launcher from a finished launcher image; writes only FILE.\n"
    "\n"
    "  --image FILE             launcher.exe or launcher-console.exe of either build (required)\n"
    "  --out FILE               the executable to write (required)\n"
    "  --name NAME              its internal and original file name (default: launcher)\n"
    "  --icon FILE.ico          the application's icon\n"
    "  --product-name TEXT      version information: product name\n"
    "  --company TEXT           version information: company\n"
    "  --description TEXT       version information: file description\n"
    "  --copyright TEXT         version information: copyright\n"
    "  --product-version A.B.C.D  product version (four numbers from 0 to 65535)\n"
    "  --file-version A.B.C.D   file version (default: the product version)\n"
    "  --settings FILE          settings to embed, enciphered; needs the next two\n"
    "  --upgrade-code TEXT      the Upgrade Code of the settings file beside the executable\n"
    "  --passphrase TEXT        the passphrase that enciphers the settings (printable ASCII)\n"
    "  --dpi-awareness per-monitor|system|unaware  the manifest's DPI awareness\n"
    "  --messages FILE          the launcher's texts in one language; once per language\n"
    "  --download-url URL       the http:// or https:// address below the runtime-not-found text\n"
    "  --help                   this text\n"
    "\n"
    "Exit status: 0 done, 1 bad input (nothing written), 2 bad usage.\n";

int usage(const std::string& why) {
    std::fprintf(stderr, "brand: %s\nusage: brand --image IMAGE --out FILE [options] (brand --help lists them)\n",
                 why.c_str());
    return 2;
}

bool readWhole(const fs::path& path, std::string& bytes) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return false;
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The output under a name of its own beside it, then renamed over it.
bool writeAtomically(const fs::path& out, const std::string& bytes, std::string& why) {
    std::random_device random;
    fs::path temporary = out;
    temporary += ".brand-" + std::to_string(random()) + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (!file) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            why = "cannot write " + out.u8string();
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, out, error);
    if (error) {
        fs::remove(temporary, error);
        why = "cannot write " + out.u8string();
        return false;
    }
    return true;
}

// The arguments as UTF-8, on every system.
int run(const std::vector<std::string>& arguments) {
    static const char* const known[] = {"--image", "--out", "--name", "--icon", "--product-name", "--company",
                                        "--description", "--copyright", "--product-version", "--file-version",
                                        "--settings", "--upgrade-code", "--passphrase", "--dpi-awareness",
                                        "--download-url"};
    std::map<std::string, std::string> options;
    std::vector<std::string> messageFiles;  // --messages, the one option given more than once
    for (size_t i = 1; i < arguments.size(); i += 2) {
        const std::string& option = arguments[i];
        if (option == "--help" || option == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        bool isKnown = option == "--messages";
        for (const char* k : known) isKnown = isKnown || option == k;
        if (!isKnown) return usage("unknown argument '" + option + "'");
        if (i + 1 >= arguments.size()) return usage(option + " needs a value");
        if (option == "--messages") {
            messageFiles.push_back(arguments[i + 1]);
            continue;
        }
        if (options.count(option)) return usage(option + " given twice");
        options[option] = arguments[i + 1];
    }
    if (!options.count("--image")) return usage("--image is missing");
    if (!options.count("--out")) return usage("--out is missing");
    size_t keys = options.count("--settings") + options.count("--upgrade-code") + options.count("--passphrase");
    if (keys != 0 && keys != 3) return usage("--settings, --upgrade-code and --passphrase go together");

    std::string image;
    if (!readWhole(fs::u8path(options.at("--image")), image))
        return fail("the image " + options.at("--image") + " cannot be read");
    fs::path out = fs::u8path(options.at("--out"));
    std::error_code error;
    if (fs::is_directory(out, error)) return fail("the output " + out.u8string() + " is a folder");
    if (!out.parent_path().empty() && !fs::is_directory(out.parent_path(), error))
        return fail("the output folder " + out.parent_path().u8string() + " does not exist");

    std::vector<ImageResource> resources;
    ResourceSectionPlace place;
    std::string why;
    if (!readImageResources(image, resources, place, why)) return fail("the image is not usable: " + why);
    if (!isLauncherImage(resources)) return fail("the image is not one of this launcher's images");

    // An option not given reads as empty: the launcher's own.
    auto given = [&](const char* option) {
        auto found = options.find(option);
        return found == options.end() ? std::string() : found->second;
    };
    BrandChoices choices;
    choices.name = given("--name");
    if (options.count("--name") && choices.name.empty()) return fail("the name is empty");
    if (options.count("--icon")) {
        choices.icon = true;
        if (!readWhole(fs::u8path(given("--icon")), choices.iconFile))
            return fail("the icon " + given("--icon") + " cannot be read");
    }
    choices.productName = given("--product-name");
    choices.company = given("--company");
    choices.description = given("--description");
    choices.copyright = given("--copyright");
    choices.productVersion = given("--product-version");
    choices.fileVersion = given("--file-version");
    choices.dpiAwareness = given("--dpi-awareness");
    // Empty would mean "the launcher's own": given empty, it is a mistake.
    for (const char* option : {"--product-version", "--file-version"})
        if (options.count(option) && given(option).empty())
            return fail(std::string(option) + ": the version '' is not four numbers from 0 to 65535 (A.B.C.D)");
    for (const std::string& file : messageFiles) {
        std::string bytes;
        if (!readWhole(fs::u8path(file), bytes)) return fail("the messages " + file + " cannot be read");
        choices.messageFiles.push_back({file, bytes});
    }
    if (options.count("--dpi-awareness") && choices.dpiAwareness.empty()) return fail("the DPI awareness is empty");
    choices.downloadUrl = given("--download-url");
    if (options.count("--download-url") && choices.downloadUrl.empty()) return fail("the download address is empty");
    if (options.count("--settings")) {
        choices.settings = true;
        if (!readWhole(fs::u8path(given("--settings")), choices.settingsFile))
            return fail("the settings " + given("--settings") + " cannot be read");
        choices.upgradeCode = given("--upgrade-code");
        choices.passphrase = given("--passphrase");
    }
    if (!applyBrandChoices(choices, resources, why)) return fail(why);

    std::string branded;
    if (!replaceImageResources(image, resources, branded, why)) return fail(why);
    if (!writeAtomically(out, branded, why)) return fail(why);
    std::printf("%s (%zu bytes)\n", out.u8string().c_str(), branded.size());
    return 0;
}

// No input may end the tool any other way than with a message: a fault the
// checks above missed is reported as bad input, never as a crash.
int guardedRun(const std::vector<std::string>& arguments) {
    try {
        return run(arguments);
    } catch (const std::exception& error) {
        return fail(std::string("the input cannot be branded: ") + error.what());
    }
}

}  // namespace

#ifdef _WIN32
// Windows hands a program its arguments in the ANSI code page unless it asks
// for them as UTF-16: texts such as "© 2026" would not survive that.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.push_back(utf8FromUtf16(std::u16string(argv[i], argv[i] + std::char_traits<wchar_t>::length(argv[i]))));
    return guardedRun(arguments);
}
#else
int main(int argc, char** argv) { return guardedRun(std::vector<std::string>(argv, argv + argc)); }
#endif
