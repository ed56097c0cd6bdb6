#pragma once
// Root is needed only to open a port by direct I/O. A program started through sudo
// gives root up, to the user who ran sudo, once its ports are open and before
// anything else runs: the command shell it starts is never a root shell. The
// programs never run setuid or setgid.
#include <sys/types.h>

#include <string>

namespace koro {

struct ProcessIds {
    uid_t realUid, effectiveUid;
    gid_t realGid, effectiveGid;
};

ProcessIds currentProcessIds();

// A setuid or setgid start: the reason to refuse it, or empty when the ids agree.
std::string setuidRefusal(const ProcessIds& ids);

struct PrivilegeDrop {
    bool drop = false;  // give up root for uid/gid
    uid_t uid = 0;
    gid_t gid = 0;
    std::string refusal;  // non-empty: the run must not go on
};

// What to do about root. sudoUid and sudoGid are the SUDO_UID and SUDO_GID
// variables (null when unset); directIo tells whether a port is opened by address.
PrivilegeDrop planPrivilegeDrop(const ProcessIds& ids, const char* sudoUid, const char* sudoGid,
                                bool directIo);

// Sets the supplementary groups, then gid, then uid (real, effective and saved),
// and checks that root cannot be taken back. False with the reason.
bool dropPrivileges(const PrivilegeDrop& plan, std::string& error);

}  // namespace koro
