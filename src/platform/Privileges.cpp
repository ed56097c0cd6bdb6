#include "platform/Privileges.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

namespace koro {
namespace {

// A decimal id other than 0; sudo run by root itself names root, which is no drop.
bool parseId(const char* text, unsigned long& id) {
    if (text == nullptr || *text == '\0') return false;
    std::string_view s(text);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), id);
    return ec == std::errc() && end == s.data() + s.size() && id != 0 && id < 0xFFFFFFFFul;
}

}  // namespace

ProcessIds currentProcessIds() { return {getuid(), geteuid(), getgid(), getegid()}; }

std::string setuidRefusal(const ProcessIds& ids) {
    if (ids.realUid == ids.effectiveUid && ids.realGid == ids.effectiveGid) return {};
    return "refusing to run setuid or setgid: use the lp group for /dev/parportN, or sudo for "
           "direct I/O";
}

PrivilegeDrop planPrivilegeDrop(const ProcessIds& ids, const char* sudoUid, const char* sudoGid,
                                bool directIo) {
    PrivilegeDrop plan;
    if (ids.effectiveUid != 0) return plan;
    unsigned long uid = 0, gid = 0;
    if (parseId(sudoUid, uid) && parseId(sudoGid, gid)) {
        plan.drop = true;
        plan.uid = uid_t(uid);
        plan.gid = gid_t(gid);
        return plan;
    }
    if (directIo) {
        plan.refusal =
            "direct I/O runs only through sudo, so that root is given up once the port is open";
    }
    return plan;
}

bool dropPrivileges(const PrivilegeDrop& plan, std::string& error) {
    if (!plan.drop) return true;
    // The user's own supplementary groups (lp among them) in place of root's.
    passwd pw{};
    passwd* found = nullptr;
    std::array<char, 4096> text{};
    int groupsSet = -1;
    if (getpwuid_r(plan.uid, &pw, text.data(), text.size(), &found) == 0 && found != nullptr) {
        groupsSet = initgroups(pw.pw_name, plan.gid);
    }
    if (groupsSet != 0) groupsSet = setgroups(1, &plan.gid);
    if (groupsSet != 0 || setresgid(plan.gid, plan.gid, plan.gid) != 0 ||
        setresuid(plan.uid, plan.uid, plan.uid) != 0) {
        error = std::string("cannot give up root: ") + std::strerror(errno);
        return false;
    }
    if (setuid(0) == 0 || geteuid() != plan.uid || getegid() != plan.gid) {
        error = "cannot give up root: root could be taken back";
        return false;
    }
    return true;
}

}  // namespace koro
