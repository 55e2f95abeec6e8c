// SPDX-License-Identifier: MIT
// packpass: zips pass source folders into one pass package.
//
//     packpass OUTPUT.pkpass FOLDER...
//
// The files of every folder land in the archive under their path inside that folder, so
// a folder of written sources and a folder of drawn images make one package. pass.json
// comes first, as pass readers look for it before anything else; the rest follow in name
// order, all deflated and dated alike, so that the same sources give the same bytes.

#include <zip.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

int fail(const std::string &message)
{
    std::fprintf(stderr, "packpass: %s\n", message.c_str());
    return 1;
}

// Dot files are leftovers of editors and file managers, never part of a pass.
bool isHidden(const fs::path &relativePath)
{
    for (const fs::path &part : relativePath) {
        if (!part.empty() && part.native().front() == '.')
            return true;
    }
    return false;
}

// A fixed date for every entry: the package depends on its sources only.
std::time_t entryTime()
{
    std::tm date{};
    date.tm_year = 2025 - 1900;
    date.tm_mon = 0;
    date.tm_mday = 1;
    date.tm_hour = 12;
    date.tm_isdst = -1;
    return std::mktime(&date);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: packpass OUTPUT.pkpass FOLDER...\n");
        return 2;
    }

    std::map<std::string, fs::path> files; // archive name -> source file, in name order
    for (int i = 2; i < argc; ++i) {
        const fs::path folder(argv[i]);
        std::error_code error;
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            if (!it->is_regular_file())
                continue;
            const fs::path relativePath = it->path().lexically_relative(folder);
            if (isHidden(relativePath))
                continue;
            if (!files.emplace(relativePath.generic_string(), it->path()).second)
                return fail(relativePath.generic_string() + " is in more than one folder");
        }
        if (error)
            return fail(std::string(argv[i]) + ": " + error.message());
    }

    const auto passJson = files.find("pass.json");
    if (passJson == files.end())
        return fail("no pass.json in the folders given");
    std::vector<std::pair<std::string, fs::path>> entries{ *passJson };
    for (const auto &file : files) {
        if (file.first != "pass.json")
            entries.push_back(file);
    }

    int openError = 0;
    zip_t *archive = zip_open(argv[1], ZIP_CREATE | ZIP_TRUNCATE, &openError);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, openError);
        const std::string message = std::string(argv[1]) + ": " + zip_error_strerror(&error);
        zip_error_fini(&error);
        return fail(message);
    }

    const std::time_t date = entryTime();
    for (const auto &entry : entries) {
        zip_source_t *source = zip_source_file(archive, entry.second.c_str(), 0, 0);
        if (!source) {
            const std::string message = entry.second.string() + ": " + zip_strerror(archive);
            zip_discard(archive);
            return fail(message);
        }
        const zip_int64_t index = zip_file_add(archive, entry.first.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            const std::string message = entry.first + ": " + zip_strerror(archive);
            zip_discard(archive);
            return fail(message);
        }
        if (zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 9) < 0
            || zip_file_set_mtime(archive, zip_uint64_t(index), date, 0) < 0) {
            const std::string message = entry.first + ": " + zip_strerror(archive);
            zip_discard(archive);
            return fail(message);
        }
    }

    // libzip writes a temporary file beside the output and renames it on success.
    if (zip_close(archive) < 0) {
        const std::string message = std::string(argv[1]) + ": " + zip_strerror(archive);
        zip_discard(archive);
        return fail(message);
    }
    return 0;
}
