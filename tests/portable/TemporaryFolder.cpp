/*
 * Gives each test a working folder of its own and helpers to fill, read and list it by bare file
 * names. The helpers work on the process's current folder, so a TemporaryFolder has to be alive
 * before they are called, and two tests cannot run at once in one process.
 */
#include "TemporaryFolder.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace portabletest {

// The previous folder is taken in the initializer list, before the body changes it.
TemporaryFolder::TemporaryFolder()
    : m_previous(fs::current_path())
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0;; ++attempt) {
        m_path = fs::temp_directory_path() / ("trovix-test-" + std::to_string(now) + "-" + std::to_string(attempt));
        // False means the name was taken, and the next attempt number is tried; a real failure
        // throws, so the loop cannot spin on it.
        if (fs::create_directory(m_path))
            break;
    }
    fs::current_path(m_path);
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    // Windows does not remove a folder that is still the current one, so it is left first. Errors
    // go to `ignored` because a destructor must not throw.
    fs::current_path(m_previous, ignored);
    // Read-only files first become writable, or Windows refuses to remove them.
    for (const auto& entry : fs::recursive_directory_iterator(m_path, ignored))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_path, ignored);
}

std::string Listing()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::current_path()))
        names.push_back(entry.path().filename().u8string());
    std::sort(names.begin(), names.end());
    std::string listing;
    for (const std::string& name : names)
        listing += (listing.empty() ? "" : "|") + name;
    return listing;
}

std::string ReadFile(const std::string& name)
{
    // Binary mode keeps CR LF as two bytes on Windows, which the byte-for-byte checks need.
    std::ifstream file(name, std::ios::binary);
    if (!file)
        return "<missing>";
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& name, const std::string& bytes)
{
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // the next one runs.
    std::ofstream(name, std::ios::binary) << bytes;
}

} // namespace portabletest
