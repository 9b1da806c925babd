// Whole-file replacement through a temporary file and a rename, so a full
// disk, a crash or a kill mid-write never leaves a file cut short; reads
// that never block and never trust a file's size.
#include "base/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char TEMP_MARK[] = ".tmp-";

std::string folder_of(const std::string &path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The file a replacement of `path` renames onto: `path` itself, or the file
// a symbolic link points to (so that a linked settings file stays linked).
// False, with errno EINVAL, when what is there is not a regular file.
bool replacement_target(const char *path, std::string *target) {
    *target = path;
    struct stat st;
    if (lstat(path, &st) != 0) return errno == ENOENT;
    if (S_ISLNK(st.st_mode)) {
        char *real = realpath(path, nullptr);
        if (real == nullptr) return errno == ENOENT;   // a dangling link is replaced
        *target = real;
        std::free(real);
        if (stat(target->c_str(), &st) != 0) return false;
    }
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return false;
    }
    return true;
}

// Syncs the folder, so that the rename itself survives a power cut. A
// folder that cannot be synced (some file systems) is no failure.
void sync_folder(const std::string &path) {
    int fd = open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

bool write_all(int fd, const char *bytes, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Creates the temporary file afresh; one left by an earlier process of the
// same number is removed first. Never follows a link planted there.
int create_temp(const std::string &temp) {
    for (int attempt = 0; attempt < 2; attempt++) {
        int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
        unlink(temp.c_str());
    }
    return -1;
}

}  // namespace

std::string temp_path_for(const char *path) {
    return std::string(path) + TEMP_MARK + std::to_string(getpid());
}

bool begin_replacement(const char *path, std::string *temp) {
    std::string target;
    if (!replacement_target(path, &target)) return false;
    *temp = temp_path_for(target.c_str());
    int fd = create_temp(*temp);
    if (fd < 0) return false;
    close(fd);
    return true;
}

uint8_t finish_replacement(const std::string &temp, const char *path, bool written) {
    int saved = errno;
    bool ok = written;
    std::string target;
    if (ok && !replacement_target(path, &target)) ok = false, saved = errno;
    if (ok) {
        int fd = open(temp.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0 || fsync(fd) != 0) ok = false, saved = errno;
        if (fd >= 0) close(fd);
    }
    if (ok && rename(temp.c_str(), target.c_str()) != 0) ok = false, saved = errno;
    if (!ok) {
        unlink(temp.c_str());
        errno = saved != 0 ? saved : EIO;
        return 1;
    }
    sync_folder(target);
    return 0;
}

uint8_t write_file_atomically(const char *path, const void *data, size_t size) {
    std::string target;
    if (!replacement_target(path, &target)) return 1;
    std::string tmp = temp_path_for(target.c_str());
    int fd = create_temp(tmp);
    if (fd < 0) return 1;
    bool ok = write_all(fd, static_cast<const char *>(data), size) && fsync(fd) == 0;
    int saved = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && rename(tmp.c_str(), target.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        unlink(tmp.c_str());
        errno = saved;
        return 1;
    }
    sync_folder(target);
    return 0;
}

uint8_t finish_replacement_with(const std::string &temp, const char *path, const void *data,
                                size_t size) {
    int fd = open(temp.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    bool written = fd >= 0 && write_all(fd, static_cast<const char *>(data), size);
    int saved = errno;
    if (fd >= 0 && close(fd) != 0 && written) written = false, saved = errno;
    errno = saved;
    return finish_replacement(temp, path, written);
}

int open_regular_file(const char *path) {
    // O_NONBLOCK: opening a FIFO with no writer would otherwise wait forever.
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        errno = EINVAL;
        return -1;
    }
    int flags = fcntl(fd, F_GETFL);
    if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool is_regular_file(const char *path) {
    struct stat st;
    if (stat(path, &st) == 0) {
        if (S_ISREG(st.st_mode)) return true;
        errno = EINVAL;
        return false;
    }
    const char *hash = std::strrchr(path, '#');
    if (hash == nullptr || errno != ENOENT) return false;
    std::string file(path, static_cast<size_t>(hash - path));
    if (stat(file.c_str(), &st) != 0) return false;
    if (S_ISREG(st.st_mode)) return true;
    errno = EINVAL;
    return false;
}

bool read_small_file(const char *path, size_t max_size, std::string *out) {
    out->clear();
    int fd = open_regular_file(path);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || static_cast<size_t>(st.st_size) > max_size) {
        close(fd);
        errno = EFBIG;
        return false;
    }
    char buf[4096];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int saved = errno;
            out->clear();
            close(fd);
            errno = saved;
            return false;
        }
        if (n == 0) break;
        out->append(buf, static_cast<size_t>(n));
        if (out->size() > max_size) {   // grew while we read it
            out->clear();
            close(fd);
            errno = EFBIG;
            return false;
        }
    }
    close(fd);
    errno = 0;
    return true;
}

const char *file_error_text(int err) {
    if (err == EINVAL) return "not a regular file";
    return std::strerror(err);
}

int remove_stray_temp_files(std::initializer_list<std::string> folders) {
    int removed = 0;
    for (const std::string &named : folders) {
        const std::string folder = named.empty() ? "." : named;   // the working folder
        DIR *d = opendir(folder.c_str());
        if (d == nullptr) continue;
        while (dirent *e = readdir(d)) {
            const char *mark = std::strstr(e->d_name, TEMP_MARK);
            if (mark == nullptr || mark == e->d_name) continue;
            const char *digits = mark + sizeof TEMP_MARK - 1;
            while (const char *again = std::strstr(digits, TEMP_MARK))   // the last mark counts
                digits = again + sizeof TEMP_MARK - 1;
            char *end = nullptr;
            errno = 0;
            long pid = std::strtol(digits, &end, 10);
            if (*digits < '1' || *digits > '9' || *end != 0 || errno != 0 || pid > INT_MAX) continue;
            // A copy that still runs may be writing it right now.
            if (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) continue;
            std::string path = folder + "/" + e->d_name;
            struct stat st;
            if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(path.c_str()) == 0)
                removed++;
        }
        closedir(d);
    }
    return removed;
}

int lock_folder_of(const char *path) {
    int fd = open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    for (int waited = 0; waited <= 2000; waited += 10) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        usleep(10000);
    }
    close(fd);
    return -1;
}

void unlock_folder(int lock) {
    if (lock < 0) return;
    flock(lock, LOCK_UN);
    close(lock);
}
