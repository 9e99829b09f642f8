#pragma once

// A fresh folder made the current directory for the lifetime of the object, since the program reads
// and writes its files there; removed with everything in it afterwards.

#include <filesystem>
#include <string>

namespace portabletest {

class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();

    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_path;
};

// The names in the current folder, sorted.
std::string Listing();

// The file's bytes, or "<missing>".
std::string ReadFile(const std::string& name);

void WriteFile(const std::string& name, const std::string& bytes);

} // namespace portabletest
