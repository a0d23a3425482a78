// File and text utilities, the whole-file read and the safe replace.
#include "model/file_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <filesystem>

#include "util/error.h"

namespace quellon {

namespace fs = std::filesystem;

// stat follows links, so a link to an ordinary file counts as existing; any stat failure gives
// false.
bool FileExists(std::string_view path) {
    if (path.empty()) return false;
    struct stat st;
    if (::stat(std::string(path).c_str(), &st) != 0) return false;
    return S_ISREG(st.st_mode);
}

std::string ExtractFileName(std::string_view path) {
    // Either separator counts, so "a\\b/c.txt" gives "c.txt". A path that ends in a separator
    // gives "".
    size_t pos = path.find_last_of("/\\");
    if (pos == std::string_view::npos) return std::string(path);
    return std::string(path.substr(pos + 1));
}

// Names of another length are skipped without comparing characters; each match adds 1 through the
// bool-to-int conversion.
int32_t FormCount(const std::vector<std::string>& openWindowNames, std::string_view formName) {
    int32_t count = 0;
    for (const auto& name : openWindowNames) {
        if (name.size() != formName.size()) continue;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(name[i])) ==
                   std::tolower(static_cast<unsigned char>(formName[i]));
        count += same;
    }
    return count;
}

// Positions are 1-based. For "a,b,c" with n = 2: next(1) = 2, so start = 3; next(3) = 4, so end =
// 3; the result is "b". With n = 3, start = 5 and next(5) = 0, so end becomes 5 and the result is
// "c".
std::string GetDelimitedWord(std::string_view text, int32_t n, std::string_view delimiter) {
    if (delimiter.empty()) return std::string(text);
    char d = delimiter[0];
    // 1-based positions, 0 = not found, as the field rules above count.
    auto next = [&](size_t start) -> size_t {
        if (start < 1 || start > text.size()) return 0;
        size_t p = text.find(d, start - 1);
        return p == std::string_view::npos ? 0 : p + 1;
    };
    size_t start = 1;
    // When no delimiter follows, next gives 0 and start falls back to 1, the first character.
    for (int32_t field = 2; field <= n; ++field) start = next(start) + 1;
    long end = static_cast<long>(next(start)) - 1;
    // end <= 0 covers both no further delimiter and a delimiter at position 1.
    if (end <= 0) end = static_cast<long>(text.size());
    // For "a," with n = 2, start = 3 and end = 2, so the result is empty.
    if (static_cast<long>(start) > end) return {};
    return std::string(text.substr(start - 1, static_cast<size_t>(end) - start + 1));
}

namespace {

// Maps errno to the program's error numbers, using fallback for the rest. Raise throws, so the
// cases need no break.
[[noreturn]] void RaiseErrno(int err, int fallback) {
    switch (err) {
        case ENOENT:
        case ENOTDIR:
            Raise(kErrPathNotFound);
        case EACCES:
        case EPERM:
        case EROFS:
            Raise(kErrPermission);
        case ENOSPC:
        case EDQUOT:
            Raise(61);
        case EIO:
            Raise(57);
        default:
            Raise(fallback);
    }
}

// Closes the descriptor when the scope ends, including by a throw; -1 means none is held.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::string ReadFileBytes(const std::string& path, size_t maxBytes) {
    if (path.empty()) Raise(kErrBadFile);
    Fd f;
    // Non-blocking so that a named pipe cannot stall the open; it is refused below.
    f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (f.fd < 0) {
        if (errno == ENOENT) {
            // A missing file in an existing folder is "File not found" (53); a missing folder is
            // "Path not found" (76): the user learns which part of the name is wrong.
            std::error_code ec;
            fs::path parent = fs::path(path).parent_path();
            if (parent.empty() || fs::is_directory(parent, ec)) Raise(kErrFileNotFound);
        }
        // Any other open error, or ENOENT when the folder is missing, goes through RaiseErrno;
        // ENOENT there gives path not found.
        RaiseErrno(errno, kErrPathAccess);
    }
    struct stat st;
    // Refuses pipes, devices and folders, and any file whose fstat fails.
    if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) Raise(kErrPathAccess);
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) Raise(kErrPathAccess);
    ::fcntl(f.fd, F_SETFL, ::fcntl(f.fd, F_GETFL) & ~O_NONBLOCK);
    std::string out;
    // The buffer starts at the size fstat gave. If the file grows, the buffer grows in 65536-byte
    // steps, but never past maxBytes.
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (true) {
        if (got == out.size()) {
            // The file may have grown since fstat; read on up to the limit.
            if (out.size() >= maxBytes) {
                // At maxBytes, a one-byte read shows whether more data remains; any extra byte
                // raises the too-large error.
                char probe;
                ssize_t r = ::read(f.fd, &probe, 1);
                if (r > 0) Raise(kErrPathAccess);
                break;
            }
            out.resize(std::min(maxBytes, out.size() + 65536));
        }
        ssize_t r = ::read(f.fd, out.data() + got, out.size() - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            RaiseErrno(errno, 57);
        }
        if (r == 0) break;
        got += static_cast<size_t>(r);
    }
    // Trims the buffer to the bytes actually read, in case the file shrank after fstat.
    out.resize(got);
    return out;
}

void ReplaceFileContents(const std::string& path, std::string_view bytes) {
    if (path.empty()) Raise(kErrBadFile);
    std::error_code ec;
    fs::path target(path);
    // Write beside the real file when path is a link to it, so that the link stays.
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::canonical(target, ec);
        if (!ec) target = resolved;
    }
    // A folder at the target is refused.
    if (fs::is_directory(target, ec)) Raise(kErrPathAccess);
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    if (!fs::is_directory(dir, ec)) Raise(kErrPathNotFound);

    // The counter is shared by all calls. Together with the process id, it gives fresh names, and
    // O_EXCL makes sure a new file is created. A name that already exists moves on to the next
    // one, for up to 100 tries.
    static std::atomic<unsigned> counter{0};
    Fd f;
    std::string tmp;
    for (int attempt = 0; attempt < 100 && f.fd < 0; ++attempt) {
        tmp = (dir / ("." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
                      std::to_string(counter++) + ".tmp"))
                  .string();
        f.fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (f.fd < 0 && errno != EEXIST) RaiseErrno(errno, kErrPathAccess);
    }
    if (f.fd < 0) Raise(kErrPathAccess);

    int failure = 0;
    struct stat st;
    // Copies the permission bits of an existing target; otherwise the file keeps 0666 as reduced
    // by the umask.
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(f.fd, st.st_mode & 07777);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t w = ::write(f.fd, bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            failure = errno;
            break;
        }
        done += static_cast<size_t>(w);
    }
    // fsync's EINVAL, for a file that cannot be synced, is not treated as a failure.
    if (!failure && ::fsync(f.fd) != 0 && errno != EINVAL) failure = errno;
    // The descriptor is taken from the guard before close, so the guard never closes it a second
    // time; a close error counts as a failure.
    int fd = f.fd;
    f.fd = -1;
    if (::close(fd) != 0 && !failure) failure = errno;
    // Renames only after the write, sync and close all succeed; a rename within one folder
    // replaces the target in one step.
    if (!failure && ::rename(tmp.c_str(), target.c_str()) != 0) failure = errno;
    if (failure) {
        ::unlink(tmp.c_str());
        RaiseErrno(failure, kErrPathAccess);
    }
}

}  // namespace quellon
