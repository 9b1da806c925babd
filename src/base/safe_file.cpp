// Whole-file replacement through a temporary file and a rename, so a full
// disk, a crash or a kill mid-write never leaves a file cut short.
#include "base/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

uint8_t write_file_atomically(const char *path, const void *data, size_t size) {
    // The process id in the name keeps two running copies from writing the same temporary file.
    std::string tmp = std::string(path) + ".tmp-" + std::to_string(getpid());
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return 1;
    const char *bytes = static_cast<const char *>(data);
    size_t done = 0;
    while (done < size) {
        // Short writes are resumed and EINTR retried; a write of 0 bytes is treated as a full disk
        // (ENOSPC).
        ssize_t n = write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // fsync before rename ensures the data is on disk before the new name points at it.
    bool ok = done == size && fsync(fd) == 0;
    // The first error's errno is saved so that close and unlink cannot overwrite the cause.
    int saved = errno;
    // A close failure counts only when nothing failed before, keeping the earlier error.
    if (close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && rename(tmp.c_str(), path) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        unlink(tmp.c_str());
        errno = saved;
        return 1;
    }
    return 0;
}

bool read_small_file(const char *path, size_t max_size, std::string *out) {
    out->clear();
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // The checks run on the opened descriptor, so they apply to the very file that is read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<size_t>(st.st_size) > max_size) {
        close(fd);
        return false;
    }
    char buf[4096];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out->clear();
            close(fd);
            return false;
        }
        if (n == 0) break;
        out->append(buf, static_cast<size_t>(n));
        // The size is checked again while reading, because fstat's size can be out of date.
        if (out->size() > max_size) {   // grew while we read it
            out->clear();
            close(fd);
            return false;
        }
    }
    close(fd);
    return true;
}

std::string temporary_name_for(const char *path) {
    // The same name write_file_atomically uses, so both writers leave the same kind of leftover.
    return std::string(path) + ".tmp-" + std::to_string(getpid());
}

uint8_t commit_temporary_file(const char *tmp, const char *path) {
    // The file is opened only to sync it; if it cannot be opened, errno from open is the cause
    // reported.
    int fd = open(tmp, O_RDONLY | O_CLOEXEC);
    bool ok = fd >= 0 && fsync(fd) == 0;
    int saved = errno;
    if (fd >= 0 && close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && rename(tmp, path) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        unlink(tmp);
        errno = saved;
        return 1;
    }
    return 0;
}
