/*
 * Gives each test its own folder, made by mkdtemp under the test framework's temporary folder, and
 * removes the whole tree when the object is destroyed. It also hands out paths inside the folder
 * and lists its entries, and two free functions write and read a file's bytes unchanged.
 */
#pragma once
// A fresh folder for one test, removed with everything in it afterwards.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace corvane::project::testing {

class TempDir {
public:
    TempDir()
    {
        std::string pattern = ::testing::TempDir() + "corvane_project_XXXXXX";
        // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable, NUL-terminated
        // copy of the pattern.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        // When mkdtemp fails, m_path stays empty and the destructor removes nothing.
        if (::mkdtemp(buffer.data()))
            m_path = buffer.data();
    }
    ~TempDir()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    std::string path(const std::string &name) const { return (m_path / name).string(); }
    const std::filesystem::path &root() const { return m_path; }

    // The names in the folder, to prove no temporary file was left behind.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto &e : std::filesystem::directory_iterator(m_path))
            names.push_back(e.path().filename().string());
        // Sorted, so a test can compare the result with a fixed list whatever order the directory
        // yields.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path m_path;
};

inline void WriteBytes(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace corvane::project::testing
