#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace koro {

int dosCodeForErrno(int err) {
    switch (err) {
        case 0:
            return dos::ok;
        case ENOENT:
            return dos::fileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return dos::pathNotFound;
        case EMFILE:
        case ENFILE:
            return dos::tooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EISDIR:
        case ETXTBSY:
        case EEXIST:
        case EBUSY:
            return dos::accessDenied;
        case EBADF:
            return dos::invalidHandle;
        case EINVAL:
            return dos::invalidAccess;
        case EROFS:
            return dos::writeProtected;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
        case EAGAIN:
            return dos::driveNotReady;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return dos::writeFault;
        case ESPIPE:
            return dos::seekError;
        case EIO:
        default:
            return dos::hardwareFailure;
    }
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FileHandle::~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
}

int FileHandle::close() {
    if (fd_ < 0) return dos::invalidHandle;
    int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0 ? dos::ok : dosCodeForErrno(errno);
}

namespace {

int openWith(std::string_view name, int flags, FileHandle& file, bool regularOnly) {
    std::string path(name);
    if (path.empty()) return dos::fileNotFound;
    // O_NONBLOCK keeps a FIFO or a device from blocking the open itself; a FIFO
    // without a reader then refuses a write open (ENXIO, "not ready").
    int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) return dosCodeForErrno(errno);
    FileHandle handle(fd);
    if (regularOnly) {
        struct stat st {};
        if (fstat(fd, &st) != 0) return dosCodeForErrno(errno);
        if (!S_ISREG(st.st_mode)) return dos::accessDenied;
    }
    int fl = fcntl(fd, F_GETFL);
    if (fl >= 0) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    file = std::move(handle);
    return dos::ok;
}

}  // namespace

int PosixFiles::openRead(std::string_view name, FileHandle& file) {
    return openWith(name, O_RDONLY, file, true);
}

int PosixFiles::openExisting(std::string_view name, FileHandle& file) {
    return openWith(name, O_WRONLY, file, false);
}

int PosixFiles::create(std::string_view name, FileHandle& file) {
    return openWith(name, O_WRONLY | O_CREAT | O_TRUNC, file, false);
}

int PosixFiles::read(FileHandle& file, std::span<std::uint8_t> buffer, std::size_t& got) {
    got = 0;
    while (true) {
        ssize_t n = ::read(file.fd(), buffer.data(), buffer.size());
        if (n >= 0) {
            got = std::size_t(n);
            return dos::ok;
        }
        if (errno != EINTR) return errno == EIO ? dos::diskReadError : dosCodeForErrno(errno);
    }
}

int PosixFiles::write(FileHandle& file, std::span<const std::uint8_t> data, std::size_t& written) {
    written = 0;
    while (written < data.size()) {
        ssize_t n = ::write(file.fd(), data.data() + written, data.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno == EIO ? dos::diskWriteError : dosCodeForErrno(errno);
        }
        written += std::size_t(n);
    }
    return dos::ok;
}

bool PosixFiles::exists(std::string_view name) {
    std::string path(name);
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

}  // namespace koro
