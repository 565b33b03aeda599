#pragma once
// What the fuzz targets share: a check that turns a broken promise into a
// crash libFuzzer reports with the input that caused it, the input as bytes
// and text, and a file in memory for the readers that take a path.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace corvane::fuzz {

// Aborts with `what` on standard error when `ok` is false; libFuzzer keeps the
// input as a crash artifact.
inline void Check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

inline std::string_view Bytes(const std::uint8_t *data, std::size_t size)
{
    return {reinterpret_cast<const char *>(data), size};
}

// A regular file that lives in memory (memfd), reached by a path, so that the
// readers that open a file by name read the input without a disk. One file is
// reused for every input.
class MemoryFile {
public:
    MemoryFile() : m_fd(::memfd_create("corvane-fuzz", MFD_CLOEXEC))
    {
        Check(m_fd >= 0, "memfd_create");
        m_path = "/proc/self/fd/" + std::to_string(m_fd);
    }
    ~MemoryFile() { ::close(m_fd); }
    MemoryFile(const MemoryFile &) = delete;
    MemoryFile &operator=(const MemoryFile &) = delete;

    // Replaces the file's content with `bytes`; returns its path.
    const std::string &hold(std::string_view bytes)
    {
        Check(::ftruncate(m_fd, 0) == 0, "ftruncate of the memory file");
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t written =
                ::pwrite(m_fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
            Check(written > 0, "write to the memory file");
            done += static_cast<std::size_t>(written);
        }
        return m_path;
    }

private:
    int m_fd;
    std::string m_path;
};

}  // namespace corvane::fuzz
