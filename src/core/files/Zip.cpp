/*
 * Builds, changes and unpacks ZIP archives with libzip. ArchiveWriter and ArchiveReader wrap the
 * library's handle and turn its errors into exceptions, and the public functions of ZipFileCreator
 * and ZipFileExtractor are built on them. Adding entries only queues them, and the archive is
 * written in Finish. The two batch functions claim a Running flag and report through a Batch,
 * which counts the finished entries and throws once that flag is cleared.
 */
#include "core/files/Zip.h"

#include "core/ResourceList.h"
#include "core/files/FileErrors.h"
#include "core/files/FileOperations.h"
#include "core/files/ReplacementFile.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"

#include <algorithm>
#include <array>
#include <zip.h>

namespace WendraGame {

namespace {

namespace fs = std::filesystem;
using Filter = ZipFileCreator::Filter;

constexpr int COMPRESSION_LEVEL = 9;
constexpr size_t BUFFER_SIZE = 4096;

// An error that came from the system keeps its error code on the way to ThrowFileError. Others
// have only the library's text, which becomes the message.
[[noreturn]] void ThrowZipError(zip_error_t* error, const fs::path& file) {
    if (zip_error_system_type(error) == ZIP_ET_SYS && zip_error_code_system(error) != 0)
        ThrowFileError({zip_error_code_system(error), std::generic_category()}, file);
    throw IOException(fmt::format("{}. Path {}", zip_error_strerror(error), file.string()));
}

// Owns the open handle. Its deleter discards queued changes, so a writer dropped before Finish,
// for instance by an exception, leaves the file on disk as it was.
class Archive {
protected:
    Archive(const fs::path& file, int flags) : file(file) {
        int code = 0;
        zip.reset(zip_open(file.c_str(), flags, &code));
        if (zip) return;
        // A failed zip_open returns no handle to ask for the error, so one is built from the code.
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        // ThrowZipError doesn't return, so the error is released while the exception unwinds.
        const std::unique_ptr<zip_error_t, void (*)(zip_error_t*)> guard(&error, zip_error_fini);
        ThrowZipError(&error, file);
    }

    [[noreturn]] void Fail() const { ThrowZipError(zip_get_error(zip.get()), file); }

    fs::path file;
    std::unique_ptr<zip_t, void (*)(zip_t*)> zip{nullptr, zip_discard};
};

/// Entries are only noted as they are added; Finish reads and compresses them all.
class ArchiveWriter : Archive {
public:
    // By default an existing archive is emptied. Flags of 0 open one with its entries, and fail
    // when there is none.
    explicit ArchiveWriter(const fs::path& file, int flags = ZIP_CREATE | ZIP_TRUNCATE) : Archive(file, flags) {}

    // The name must exist already. The bytes aren't copied, so they have to stay alive until
    // Finish has read them.
    void ReplaceBytes(const std::string& name, ByteSpan bytes) {
        const zip_int64_t index = zip_name_locate(zip.get(), name.c_str(), 0);
        zip_source_t* source = index < 0 ? nullptr : zip_source_buffer(zip.get(), bytes.data(), bytes.size(), 0);
        // Once the replacement succeeds the archive owns the source, so it's freed here only on
        // failure. Freeing a null source does nothing.
        if (!source || zip_file_replace(zip.get(), index, source, 0) != 0) {
            zip_source_free(source);
            Fail();
        }
        zip_set_file_compression(zip.get(), index, ZIP_CM_DEFLATE, COMPRESSION_LEVEL);
    }

    // As with ReplaceBytes, the caller keeps the bytes alive until Finish.
    void AddBytes(const std::string& name, ByteSpan bytes) {
        Add(name, zip_source_buffer(zip.get(), bytes.data(), bytes.size(), 0));
    }

    // The entry gets the present time instead of the file's own, and goes to the top level of the
    // archive whatever folder the file came from.
    void AddFileStampedNow(const fs::path& source) {
        zip_file_set_mtime(zip.get(), AddFile(source.filename().string(), source), std::time(nullptr), 0);
    }

    /// A folder's files, then its subfolders. Links to folders are not followed.
    void CompressFolder(const fs::path& folder, const std::string& prefix, const Filter& fileFilter,
                        const Filter& folderFilter) {
        std::vector<fs::directory_entry> entries(fs::directory_iterator(folder), {});
        // Directory order is unspecified; sorting gives the entries a steady order.
        std::ranges::sort(entries);
        for (const fs::directory_entry& entry : entries) {
            // An empty filter lets everything through. A link to a file passes this test and is
            // stored with that file's contents.
            if (entry.is_regular_file() && (!fileFilter || fileFilter(entry)))
                AddFile(prefix + entry.path().filename().string(), entry);
        }
        for (const fs::directory_entry& entry : entries) {
            // The prefix grows by a level each time: a file "b.txt" in the subfolder "a" is named
            // "a/b.txt". A folder without files leaves no entry.
            if (entry.is_directory() && !entry.is_symlink() && (!folderFilter || folderFilter(entry)))
                CompressFolder(entry, prefix + entry.path().filename().string() + "/", fileFilter, folderFilter);
        }
    }

    /// `entryDone` is called after each entry; when it throws, no archive is written.
    void Finish(std::function<void()> entryDone = {}) {
        const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
        if (count == 0) return WriteEmptyArchive();

        // The library holds this object's address while it writes, so it has to outlive zip_close.
        Progress progress{.entryDone = std::move(entryDone), .count = count};
        if (progress.entryDone) {
            zip_register_progress_callback_with_state(zip.get(), 0, &Progress::Report, nullptr, &progress);
            zip_register_cancel_callback_with_state(zip.get(), &Progress::HasFailed, nullptr, &progress);
        }
        const bool closed = zip_close(zip.get()) == 0;
        // A successful zip_close has already freed the handle, and discarding it again would free
        // it twice. After a failure it's still ours, and the deleter handles it.
        if (closed) std::ignore = zip.release();
        // Goes before the general check: an exception from `entryDone` also makes zip_close fail,
        // and the caller should get that exception, not the library's report of a cancelled write.
        if (progress.failure) std::rethrow_exception(progress.failure);
        if (!closed) Fail();
    }

private:
    /// Turns the library's fraction into one call an entry, and keeps exceptions from unwinding through it.
    struct Progress {
        std::function<void()> entryDone;
        zip_int64_t count = 0;
        zip_int64_t reported = 0;
        std::exception_ptr failure;

        static void Report(zip_t*, double fraction, void* state) {
            Progress& self = *static_cast<Progress*>(state);
            try {
                // With 4 entries, a fraction of 0.5 gives 2, so the calls for the first and second
                // are made if they are still due. The small addition makes up for rounding that
                // leaves a product just below a whole number.
                for (; !self.failure && self.reported + 1 <= fraction * self.count + 1e-6; ++self.reported)
                    self.entryDone();
            } catch (const std::exception&) {
                self.failure = std::current_exception();
            }
        }

        // A nonzero answer makes zip_close stop and leave the archive unwritten.
        static int HasFailed(zip_t*, void* state) { return static_cast<Progress*>(state)->failure != nullptr; }
    };

    zip_int64_t AddFile(const std::string& name, const fs::path& source) {
        // Reports a missing file now and by its path, not later as part of a failed Finish.
        if (!fs::is_regular_file(source)) throw IOException("Could not find file " + source.string());
        return Add(name, zip_source_file(zip.get(), source.c_str(), 0, 0));
    }

    zip_int64_t Add(const std::string& name, zip_source_t* source) {
        if (!source) Fail();
        // The library refuses a name that is already in the archive, hence UnusedName. On success
        // the archive takes over the source.
        const zip_int64_t index = zip_file_add(zip.get(), UnusedName(name).c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            Fail();
        }
        zip_set_file_compression(zip.get(), index, ZIP_CM_DEFLATE, COMPRESSION_LEVEL);
        return index;
    }

    /// Of two entries with one name only one would survive unpacking, so the later gets a number.
    std::string UnusedName(const std::string& name) const {
        const std::string extension = fs::path(name).extension().string();
        const std::string stem = name.substr(0, name.size() - extension.size());
        std::string candidate = name;
        for (int number = 2; zip_name_locate(zip.get(), candidate.c_str(), 0) >= 0; ++number)
            candidate = fmt::format("{} ({}){}", stem, number, extension);
        return candidate;
    }

    /// The library writes no file for an archive without entries.
    void WriteEmptyArchive() const {
        constexpr std::array<uint8_t, 22> END_OF_CENTRAL_DIRECTORY{'P', 'K', 5, 6};
        FileOperations::WriteBinaryFileRaw(file, END_OF_CENTRAL_DIRECTORY);
    }
};

// Opens an archive for reading and hands out its entries by index.
class ArchiveReader : Archive {
public:
    explicit ArchiveReader(const fs::path& file) : Archive(file, ZIP_RDONLY) {}

    zip_int64_t Count() const { return zip_get_num_entries(zip.get(), 0); }

    zip_int64_t Find(const std::string& name) const {
        const zip_int64_t index = zip_name_locate(zip.get(), name.c_str(), 0);
        if (index < 0) throw IOException(fmt::format("No entry {} in {}", name, file.string()));
        return index;
    }

    // Passes the entry on in pieces of at most 4096 bytes. They share one buffer, so `consume` has
    // to use or copy its piece before it returns.
    void Read(zip_int64_t index, const std::function<void(ByteSpan)>& consume) const {
        const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> entry(zip_fopen_index(zip.get(), index, 0), zip_fclose);
        if (!entry) Fail();
        std::array<uint8_t, BUFFER_SIZE> buffer;
        // Zero ends the loop, but a negative length enters it and is thrown as the entry's error.
        while (const zip_int64_t length = zip_fread(entry.get(), buffer.data(), buffer.size())) {
            if (length < 0) ThrowZipError(zip_file_get_error(entry.get()), file);
            consume(ByteSpan(buffer).first(length));
        }
    }

    // The folder must exist beforehand, because fs::canonical throws for a missing one.
    void Extract(zip_int64_t index, const fs::path& folder) const {
        const char* name = zip_get_name(zip.get(), index, 0);
        if (!name) Fail();
        const fs::path target = FileOperations::Combine(folder, name);
        // A link that is already in the folder could lead out of it too.
        const fs::path inside = fs::weakly_canonical(target).lexically_relative(fs::canonical(folder));
        if (inside.empty() || *inside.begin() == "..")
            throw ArgumentException(fmt::format("The name \"{}\" leads out of {}", name, folder.string()));

        // A name that ends with a slash stands for a folder and has no contents to write.
        if (!target.has_filename()) return FileOperations::CreateDirectory(target);
        // An entry that fails halfway leaves a file already at the target untouched.
        ReplacementFile output(target);
        Read(index, [&](ByteSpan chunk) { output.Write(chunk); });
        output.Commit();
    }
};

/// Counts the files of a batch, and ends the batch once its flag has been cleared.
struct Batch {
    // Refers to the running flag of the class that started the batch, so that clearing it from
    // another thread is noticed here.
    std::atomic<bool>& running;
    const ZipProgressListener& listener;
    const char* canceledMessage;
    int64_t total = 0;
    int64_t processed = 0;

    // The file is counted and reported first and the flag is looked at afterwards, so a listener
    // that clears the flag stops the batch at that same file. After 3 of 4 files the listener gets
    // 0.75.
    void FileDone() {
        ++processed;
        if (listener) listener(static_cast<float>(processed) / static_cast<float>(total));
        if (!running) throw OperationCanceledException(canceledMessage);
    }

    ProcessDoneResult End() {
        // Reads and clears the flag in one step. A cancel that came after the last file is still
        // reported as one.
        if (!running.exchange(false)) throw OperationCanceledException(canceledMessage);
        return ProcessDoneResult::OK;
    }
};

void CompressArchive(const ArchiveInfo& info, Batch& batch) {
    const std::vector<std::string> folders = Text::Split(info.sourceFolderPaths, '|');
    // All folders are checked before the archive is opened, so a wrong path doesn't cost an
    // existing archive.
    for (const std::string& folder : folders) {
        if (!fs::is_directory(folder)) throw IOException("Invalid folder " + folder);
    }
    try {
        ArchiveWriter archive(info.destinationArchivePath);
        // The folders' contents share the top level of the archive; files of the same name from
        // two folders are told apart by UnusedName.
        for (const std::string& folder : folders)
            archive.CompressFolder(folder, "", {}, {});
        archive.Finish([&] { batch.FileDone(); });
    } catch (const OperationCanceledException&) {
        throw;
    } catch (const std::exception&) {
        Log::Error("ZipFileCreator.CompressFiles - error compressing {} to {}", info.destinationArchivePath,
                   info.sourceFolderPaths);
        throw;
    }
}

}

void ZipFileCreator::CreateZip(const Path& zipFile, std::string_view text, const std::string& fileName,
                               const std::vector<Path>& extraFiles) {
    CreateZip(zipFile, AsBytes(text), fileName, extraFiles);
}

void ZipFileCreator::CreateZip(const Path& zipFile, ByteSpan bytes, const std::string& fileName,
                               const std::vector<Path>& extraFiles) {
    try {
        FileOperations::CreateDirectory(zipFile.parent_path());
        ArchiveWriter archive(zipFile);
        archive.AddBytes(fileName, bytes);
        for (const Path& extraFile : extraFiles)
            archive.AddFileStampedNow(extraFile);
        archive.Finish();
    } catch (const IOException& error) {
        FileOperations::CheckDiskFullException(error);
    }
}

void ZipFileCreator::ReplaceEntry(const Path& zipFile, std::string_view text, const std::string& fileName) {
    try {
        // No flags, so that the other entries are kept.
        ArchiveWriter archive(zipFile, 0);
        archive.ReplaceBytes(fileName, AsBytes(text));
        archive.Finish();
    } catch (const IOException& error) {
        FileOperations::CheckDiskFullException(error);
    }
}

// Reports failure by its result and the log instead of an exception. A folder without matching
// files still gives an archive, an empty one.
bool ZipFileCreator::CreateZipOfFolder(const Path& zipFile, const Path& sourceFolder, const Filter& fileFilter,
                                       const Filter& folderFilter) {
    try {
        ArchiveWriter archive(zipFile);
        archive.CompressFolder(sourceFolder, "", fileFilter, folderFilter);
        archive.Finish();
        return true;
    } catch (const std::exception& error) {
        Log::Error("Failed to write ZIP {}, exception: {}", zipFile.string(), error.what());
        Log::Exception(error);
        return false;
    }
}

// Counts by the same rule that CompressFolder uses without filters: regular files at all depths,
// without entering linked folders. The total of a batch therefore matches its number of entries.
int ZipFileCreator::FolderContentsCount(const Path& folder) {
    if (!fs::is_directory(folder)) throw IOException("Invalid folder " + folder.string());
    const auto isFile = [](const fs::directory_entry& entry) { return entry.is_regular_file(); };
    return static_cast<int>(std::count_if(fs::recursive_directory_iterator(folder), {}, isFile));
}

ProcessDoneResult ZipFileCreator::CompressFiles(const ZipProgressListener& progressMethod,
                                                std::vector<ArchiveInfo>& archives) {
    // Testing and setting in one step keeps two threads from both starting a batch.
    if (Running.exchange(true)) throw InvalidOperationException("ZipFileCreator already running!");
    Batch batch{Running, progressMethod, "Zip creation canceled"};
    // A pass of its own, because the first progress report already needs the total of all
    // archives. It also writes the absolute path back into the caller's list.
    for (ArchiveInfo& info : archives) {
        const Path file = fs::absolute(ResourceListHelper::NormalizeDirectory(info.destinationArchivePath));
        FileOperations::CreateDirectory(file.parent_path());
        info.destinationArchivePath = file.string();
        // Counting means walking through the whole folder, and the total serves only the listener,
        // so it's skipped without one.
        for (const std::string& folder : Text::Split(info.sourceFolderPaths, '|'))
            batch.total += progressMethod ? FolderContentsCount(folder) : 0;
    }
    for (const ArchiveInfo& info : archives)
        CompressArchive(info, batch);
    return batch.End();
}

std::string ZipFileExtractor::ReadZipAsString(const fs::path& file, const std::string& entryName) {
    const ArchiveReader archive(file);
    std::string content;
    archive.Read(archive.Find(entryName), [&](ByteSpan chunk) {
        content += AsText(chunk);
        // Checked after each piece, so an entry that unpacks to a huge size is given up soon after
        // the limit instead of filling the memory.
        if (std::ssize(content) > FileOperations::MAX_FILE_SIZE)
            throw IOException(fmt::format("The entry {} of {} is too big", entryName, file.string()));
    });
    // Decoded as a whole, since a character may be split between two pieces.
    return Text::Decode(content);
}

ProcessDoneResult ZipFileExtractor::ExtractFiles(const ZipProgressListener& progressListener,
                                                 const std::vector<ExtractInfo>& archives) {
    if (Running.exchange(true)) throw InvalidOperationException("ZipFileExtractor already running!");
    Batch batch{Running, progressListener, "Zip extraction canceled"};
    // Folder entries count as well, matching the loop below, which calls FileDone for each index.
    // Two archives with 3 and 5 entries make 8, and the fourth entry reports 0.5.
    for (const ExtractInfo& info : archives)
        batch.total += ArchiveReader(info.archiveFile).Count();
    for (const ExtractInfo& info : archives) {
        // Has to come before Extract, which resolves this folder's real path.
        FileOperations::CreateDirectory(info.destinationDir);
        const ArchiveReader archive(info.archiveFile);
        for (zip_int64_t index = 0; index < archive.Count(); ++index) {
            archive.Extract(index, info.destinationDir);
            batch.FileDone();
        }
    }
    return batch.End();
}

}
