#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Privileges.h"

namespace koro::test {
namespace {

TEST(Privileges, SetuidAndSetgidStartsAreRefused) {
    EXPECT_EQ(setuidRefusal({1000, 1000, 1000, 1000}), "");
    EXPECT_EQ(setuidRefusal({0, 0, 0, 0}), "");
    EXPECT_NE(setuidRefusal({1000, 0, 1000, 1000}), "");  // setuid root
    EXPECT_NE(setuidRefusal({1000, 1000, 1000, 7}), "");  // setgid lp
    EXPECT_NE(setuidRefusal({0, 1000, 0, 0}), "");
}

TEST(Privileges, RootIsGivenUpToTheSudoUserAndNeverKeptForDirectIo) {
    struct Case {
        ProcessIds ids;
        const char* sudoUid;
        const char* sudoGid;
        bool directIo;
        bool drop;
        uid_t uid;
        gid_t gid;
        bool refused;
    };
    const ProcessIds user{1000, 1000, 1000, 1000}, root{0, 0, 0, 0};
    const std::vector<Case> cases{
        {user, nullptr, nullptr, false, false, 0, 0, false},  // lp group member: nothing to do
        {user, nullptr, nullptr, true, false, 0, 0,
         false},  // direct I/O as a user: ioperm refuses later
        {user, "1000", "1000", true, false, 0, 0, false},  // stale SUDO_ variables are no reason
        {root, "1000", "1001", true, true, 1000, 1001, false},
        {root, "1000", "1001", false, true, 1000, 1001,
         false},  // sudo for a ppdev port: root is dropped too
        {root, nullptr, nullptr, false, false, 0, 0,
         false},  // a root login with ppdev or sim runs as it is
        {root, nullptr, nullptr, true, false, 0, 0,
         true},                                     // ... but gets no direct I/O it cannot drop
        {root, "0", "0", true, false, 0, 0, true},  // sudo run by root names root
        {root, "1000", nullptr, true, false, 0, 0, true},
        {root, "10x0", "1000", true, false, 0, 0, true},
        {root, "", "", true, false, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("euid ") + std::to_string(c.ids.effectiveUid) + " SUDO_UID " +
                     (c.sudoUid ? c.sudoUid : "unset") + " SUDO_GID " +
                     (c.sudoGid ? c.sudoGid : "unset") + (c.directIo ? " io" : ""));
        PrivilegeDrop p = planPrivilegeDrop(c.ids, c.sudoUid, c.sudoGid, c.directIo);
        EXPECT_EQ(p.drop, c.drop);
        if (c.drop) {
            EXPECT_EQ(p.uid, c.uid);
            EXPECT_EQ(p.gid, c.gid);
        }
        EXPECT_EQ(!p.refusal.empty(), c.refused) << p.refusal;
    }
}

// Run as root (the CI container), in a child: after the drop, real, effective and
// saved ids are all the user's, root's groups are gone and root cannot come back.
TEST(Privileges, DroppedRootCannotBeTakenBack) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        PrivilegeDrop plan;
        plan.drop = true;
        plan.uid = 65534;
        plan.gid = 65534;
        std::string error;
        if (!dropPrivileges(plan, error)) _exit(10);
        uid_t r, e, s;
        gid_t rg, eg, sg;
        getresuid(&r, &e, &s);
        getresgid(&rg, &eg, &sg);
        if (r != 65534 || e != 65534 || s != 65534 || rg != 65534 || eg != 65534 || sg != 65534)
            _exit(11);
        gid_t groups[64];
        int n = getgroups(64, groups);
        for (int i = 0; i < n; ++i) {
            if (groups[i] == 0) _exit(12);
        }
        if (setuid(0) == 0 || seteuid(0) == 0) _exit(13);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace koro::test
