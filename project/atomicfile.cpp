#include "project/atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace corvane::project {

namespace {

FileWriteResult Failure(int error, const std::string &what, const std::string &path)
{
    return {false, error, what + " \"" + path + "\": " + SystemErrorText(error)};
}

// Writes all of bytes, going on after short writes and interrupted calls.
bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Creates a new temporary file beside path; returns its descriptor or -1 with
// errno set.
int CreateTemporary(const std::string &path, std::string &tempPath)
{
    const auto seed =
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        tempPath = path + ".tmp" + std::to_string(::getpid()) + "-" +
                   std::to_string((seed + attempt * 7919u) % 1000000007u);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Makes the rename itself durable; a failure here loses nothing, so it is not
// reported.
void SyncFolderOf(const std::string &path)
{
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty())
        folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::string SystemErrorText(int error)
{
    return std::system_category().message(error);
}

FileWriteResult WriteFileAtomically(const std::string &path, std::string_view bytes)
{
    if (path.empty())
        return {false, ENOENT, "No file name was given"};

    std::string tempPath;
    const int fd = CreateTemporary(path, tempPath);
    if (fd < 0)
        return Failure(errno, "Cannot create a file in the folder of", path);

    // A replaced file keeps its permissions.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);

    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(tempPath.c_str());
        return Failure(error, "Cannot write", path);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(tempPath.c_str());
        return Failure(error, "Cannot write", path);
    }
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(tempPath.c_str());
        return Failure(error, "Cannot replace", path);
    }
    SyncFolderOf(path);
    return {true, 0, {}};
}

}  // namespace corvane::project
