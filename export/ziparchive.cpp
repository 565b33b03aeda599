#include "export/ziparchive.h"

#include <zip.h>

#include <cstdio>
#include <memory>

namespace corvane::exporting {

namespace {

struct ArchiveCloser {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct FileCloser {
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};
struct SourceFreer {
    void operator()(zip_source_t *source) const { zip_source_free(source); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;
using FilePtr = std::unique_ptr<zip_file_t, FileCloser>;
using SourcePtr = std::unique_ptr<zip_source_t, SourceFreer>;

class ZipError {
public:
    ZipError() { zip_error_init(&m_error); }
    ~ZipError() { zip_error_fini(&m_error); }
    ZipError(const ZipError &) = delete;
    ZipError &operator=(const ZipError &) = delete;
    zip_error_t *get() { return &m_error; }
    std::string text() { return zip_error_strerror(&m_error); }

private:
    zip_error_t m_error;
};

}  // namespace

std::optional<std::vector<ZipEntry>> ReadZipArchive(std::string_view bytes, std::string &error)
{
    ZipError zipError;
    SourcePtr source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, zipError.get()));
    if (!source) {
        error = "cannot be read as a zip archive: " + zipError.text();
        return std::nullopt;
    }
    ArchivePtr archive(zip_open_from_source(source.get(), ZIP_RDONLY, zipError.get()));
    if (!archive) {
        error = "is not a workbook file (not a zip archive: " + zipError.text() + ")";
        return std::nullopt;
    }
    // The archive owns the source from here on.
    source.release();

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    std::vector<ZipEntry> entries;
    std::size_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char *name = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
        if (!name) {
            error = "has a damaged zip archive: " + std::string(zip_strerror(archive.get()));
            return std::nullopt;
        }
        ZipEntry entry{name, {}};
        if (!entry.name.empty() && entry.name.back() == '/')
            continue;
        FilePtr file(zip_fopen_index(archive.get(), index, 0));
        if (!file) {
            error =
                "has a part \"" + entry.name + "\" that cannot be unpacked: " + zip_strerror(archive.get());
            return std::nullopt;
        }
        char buffer[65536];
        for (;;) {
            const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
            if (got < 0) {
                error = "has a damaged part \"" + entry.name + "\": " + zip_file_strerror(file.get());
                return std::nullopt;
            }
            if (got == 0)
                break;
            total += static_cast<std::size_t>(got);
            if (total > kMaxUnpackedBytes) {
                error = "unpacks to more than " + std::to_string(kMaxUnpackedBytes / (1024 * 1024)) + " MiB";
                return std::nullopt;
            }
            entry.bytes.append(buffer, static_cast<std::size_t>(got));
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<std::string> WriteZipArchive(const std::vector<ZipEntry> &entries, std::string &error)
{
    // libzip writes nothing at all for an archive without entries (it
    // removes the target); an empty archive is its end-of-central-directory
    // record alone: the signature and eighteen zero bytes.
    if (entries.empty())
        return std::string("PK\x05\x06", 4) + std::string(18, '\0');

    ZipError zipError;
    SourcePtr target(zip_source_buffer_create(nullptr, 0, 0, zipError.get()));
    if (!target) {
        error = zipError.text();
        return std::nullopt;
    }
    // The archive takes a reference of its own; ours lets the packed bytes be
    // read back after the archive is closed.
    ArchivePtr archive(zip_open_from_source(target.get(), ZIP_TRUNCATE, zipError.get()));
    if (!archive) {
        error = zipError.text();
        return std::nullopt;
    }
    zip_source_keep(target.get());

    for (const ZipEntry &entry : entries) {
        zip_source_t *data = zip_source_buffer(archive.get(), entry.bytes.data(), entry.bytes.size(), 0);
        if (!data) {
            error = zip_strerror(archive.get());
            return std::nullopt;
        }
        const zip_int64_t index = zip_file_add(archive.get(), entry.name.c_str(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(data);
            error = "the part \"" + entry.name + "\": " + zip_strerror(archive.get());
            return std::nullopt;
        }
        zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6);
    }
    if (zip_close(archive.get()) != 0) {
        error = zip_strerror(archive.get());
        return std::nullopt;
    }
    archive.release();  // zip_close freed it

    if (zip_source_open(target.get()) != 0) {
        error = "the packed bytes cannot be read back";
        return std::nullopt;
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const zip_int64_t got = zip_source_read(target.get(), buffer, sizeof buffer);
        if (got < 0) {
            zip_source_close(target.get());
            error = "the packed bytes cannot be read back";
            return std::nullopt;
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    zip_source_close(target.get());
    return bytes;
}

}  // namespace corvane::exporting
