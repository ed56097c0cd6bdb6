/*
 * Exercises the POSIX file layer on real files, a FIFO and a device node, and checks that system
 * errors come back as DOS codes. The fixture gives each of its tests a fresh directory under /tmp
 * and deletes it afterwards. The last test needs no files: it walks errno values to see that the
 * code for each has a message text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/Files.h"
#include "screen/Prompts.h"
#include "support/Rig.h"

namespace koro::test {
namespace {

class RealFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char templ[] = "/tmp/koro-files-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        dir = templ;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
    std::string dir;
    PosixFiles files;
    FileHandle handle;
};

TEST_F(RealFiles, OpenErrorsMapToTheirMessages) {
    ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0755), 0);
    FILE* f = std::fopen((dir + "/plain").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    struct Case {
        std::string name;
        int code;
    };
    // A missing file and a missing directory both fail with ENOENT and so share a code; a plain
    // file used as a directory fails with ENOTDIR and gets pathNotFound.
    for (const auto& c : {Case{dir + "/missing.hex", dos::fileNotFound},
                          Case{dir + "/nodir/x.hex", dos::fileNotFound},
                          Case{dir + "/plain/x.hex", dos::pathNotFound},
                          Case{dir + "/sub", dos::accessDenied}, Case{"", dos::fileNotFound}}) {
        EXPECT_EQ(files.openRead(c.name, handle), c.code) << c.name;
        EXPECT_FALSE(handle.isOpen());
    }
    // A directory can be neither opened for writing nor created over.
    EXPECT_EQ(files.create(dir + "/sub", handle), dos::accessDenied);
    EXPECT_EQ(files.create(dir + "/nodir/x.bin", handle), dos::fileNotFound);
}

TEST_F(RealFiles, NoPermission) {
    const std::string locked = dir + "/locked";
    FILE* f = std::fopen(locked.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    ASSERT_EQ(chmod(locked.c_str(), 0600), 0);
    // mkdtemp creates the directory with mode 0700. Unless others may pass through it, the child
    // is refused at the directory and the file's own mode goes untested.
    chmod(dir.c_str(), 0755);
    // As root the test switches to an unprivileged user in a child process.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The group goes first, since a process that has given up root may no longer change it.
        // Status 99 tells a failed switch from a wrong code, which gives 1.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
        PosixFiles childFiles;
        FileHandle h;
        int read = childFiles.openRead(locked, h);
        int create = childFiles.create(locked, h);
        _exit(read == dos::accessDenied && create == dos::accessDenied ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(RealFiles, FifoIsRefusedWithoutBlocking) {
    // An ordinary blocking open of a FIFO for reading waits for a writer, and none comes here.
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0644), 0);
    EXPECT_EQ(files.openRead(dir + "/fifo", handle), dos::accessDenied);
}

TEST_F(RealFiles, FullDiskIsAWriteFault) {
    // /dev/full opens normally, but a write to it fails with ENOSPC.
    ASSERT_EQ(files.openExisting("/dev/full", handle), dos::ok);
    std::array<std::uint8_t, 16> data{};
    std::size_t written = 0;
    EXPECT_EQ(files.write(handle, data, written), dos::writeFault);
    EXPECT_EQ(written, 0u);
}

TEST(ErrnoMapping, EveryErrnoHasAMessage) {
    Rig rig(vokConfig());
    for (int err = 1; err < 134; ++err) {
        int code = dosCodeForErrno(err);
        EXPECT_FALSE(ioErrorText(rig.machine(), code).empty())
            << "errno " << err << " gives code " << code;
    }
    EXPECT_EQ(dosCodeForErrno(0), 0);
    EXPECT_EQ(dosCodeForErrno(EROFS), 150);
}

}  // namespace
}  // namespace koro::test
