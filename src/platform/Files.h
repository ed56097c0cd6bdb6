#pragma once
// The file system as the dialogs use it: open, create, block read and write,
// existence test and close, each answering with a DOS error code (0 for success)
// so that the message table can name the failure.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace koro {

namespace dos {
constexpr int ok = 0, fileNotFound = 2, pathNotFound = 3, tooManyOpenFiles = 4, accessDenied = 5,
              invalidHandle = 6, invalidAccess = 12, diskReadError = 100, diskWriteError = 101,
              invalidNumericFormat = 106, writeProtected = 150, driveNotReady = 152,
              seekError = 156, sectorNotFound = 158, writeFault = 160, readFault = 161,
              hardwareFailure = 162;
}  // namespace dos

// DOS code for an errno value; every errno maps to a code the message table has.
int dosCodeForErrno(int err);

class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    FileHandle(FileHandle&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle();

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // Close and report the result as a DOS code.
    int close();

private:
    int fd_ = -1;
};

class Files {
public:
    virtual ~Files() = default;
    // Open an existing regular file for reading.
    virtual int openRead(std::string_view name, FileHandle& file) = 0;
    // Open an existing file for writing, as the Save dialog's existence test does.
    virtual int openExisting(std::string_view name, FileHandle& file) = 0;
    // Create or truncate a file for writing.
    virtual int create(std::string_view name, FileHandle& file) = 0;
    // Read up to buffer.size() bytes; got is 0 at the end of the file.
    virtual int read(FileHandle& file, std::span<std::uint8_t> buffer, std::size_t& got) = 0;
    virtual int write(FileHandle& file, std::span<const std::uint8_t> data,
                      std::size_t& written) = 0;
    virtual bool exists(std::string_view name) = 0;
};

// The host's file system. Names are used exactly as typed.
class PosixFiles final : public Files {
public:
    int openRead(std::string_view name, FileHandle& file) override;
    int openExisting(std::string_view name, FileHandle& file) override;
    int create(std::string_view name, FileHandle& file) override;
    int read(FileHandle& file, std::span<std::uint8_t> buffer, std::size_t& got) override;
    int write(FileHandle& file, std::span<const std::uint8_t> data, std::size_t& written) override;
    bool exists(std::string_view name) override;
};

// Runs the user's command interpreter as a child and waits for it.
class CommandShell {
public:
    virtual ~CommandShell() = default;
    // Gives the terminal to the child and takes it back after. Returns false,
    // with a reason, when the interpreter could not be started.
    virtual bool run(std::string& whyNot) = 0;
};

}  // namespace koro
