#include "project/atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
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

// Creates a new temporary file in `folder` (empty: the current directory);
// returns its descriptor or -1 with errno set. The name is short (".cvn-" and
// eight hex digits) so that it fits wherever the target's own name fits, also
// a name at the file-name length limit.
int CreateTemporary(const std::filesystem::path &folder, std::string &tempPath)
{
    static const char kHex[] = "0123456789abcdef";
    const auto seed = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                                                 (static_cast<std::uint64_t>(::getpid()) << 16));
    for (std::uint32_t attempt = 0; attempt < 100; ++attempt) {
        std::uint32_t bits = seed + attempt * 2654435761u;
        std::string name = ".cvn-";
        for (int digit = 0; digit < 8; ++digit, bits >>= 4)
            name += kHex[bits & 0xF];
        tempPath = (folder / name).string();
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// The file a save replaces: `path` itself, or, when `path` is a symbolic link,
// the file at the end of its links (a relative link is resolved from the
// folder that holds it). Renaming over the link itself would turn it into a
// regular file and leave the file it pointed to with its old content. A link
// whose target does not exist yet leads to that name, which the save creates.
// False with errno set when the links cannot be followed.
bool ResolveLinks(const std::string &path, std::filesystem::path &target)
{
    constexpr int kMaxLinks = 40;  // as the system's own limit for a path
    target = path;
    for (int link = 0; link < kMaxLinks; ++link) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;  // a file, a folder or nothing yet: the next steps decide
        std::error_code ec;
        const std::filesystem::path next = std::filesystem::read_symlink(target, ec);
        if (ec) {
            errno = ec.value();
            return false;
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    errno = ELOOP;
    return false;
}

// Makes the rename itself durable; a failure here loses nothing, so it is not
// reported.
void SyncFolderOf(const std::filesystem::path &path)
{
    std::filesystem::path folder = path.parent_path();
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

    std::filesystem::path target;
    if (!ResolveLinks(path, target))
        return Failure(errno, "Cannot follow the links of", path);

    std::string tempPath;
    const int fd = CreateTemporary(target.parent_path(), tempPath);
    if (fd < 0)
        return Failure(errno, "Cannot create a file in the folder of", path);

    // A replaced file keeps its permissions.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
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
    if (::rename(tempPath.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(tempPath.c_str());
        return Failure(error, "Cannot replace", path);
    }
    SyncFolderOf(target);
    return {true, 0, {}};
}

}  // namespace corvane::project
