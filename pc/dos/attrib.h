// DOS file attributes over a host file. Read-only is the host's owner write
// bit for files; hidden, system and archive (and read-only for directories,
// whose host permissions are never changed) live in the extended attribute
// user.DOSATTRIB that Samba, Wine, DOSBox and dosemu use, written as the hex
// text "0x22". Samba's binary forms are read too. Without the attribute a
// file is archive only and a directory has nothing set. On a filesystem
// without user extended attributes the drive keeps them in memory instead.
#pragma once
#include "pc/dos/result.h"
#include "pc/dos/drives.h"

#include <optional>
#include <string_view>

namespace pc::dos::attrib {

constexpr unsigned char read_only = 0x01, hidden = 0x02, system = 0x04, label = 0x08,
                        directory = 0x10, archive = 0x20, device = 0x40;

inline constexpr const char* xattr_name = "user.DOSATTRIB";

// The attribute byte stored in a user.DOSATTRIB value: "0x%x" text (as Wine,
// DOSBox, dosemu and Samba write it, with or without a NUL), or Samba's
// binary blob of versions 1 to 5 (an empty string, then the version).
std::optional<unsigned char> parse(std::string_view value);
std::string format(unsigned char attr);

unsigned char get(HostFs& fs, Drive& d, const std::string& path, const HostStat& st);
// The same for the entry `name` of the directory `dir`, whose path is only
// made when the extended attribute has to be read.
unsigned char get(HostFs& fs, Drive& d, const std::string& dir, const std::string& name,
                  const HostStat& st);
// Sets read-only, hidden, system and archive; the directory bit follows the
// host object.
Result<> set(HostFs& fs, Drive& d, const std::string& path, const HostStat& st, unsigned char attr);
// The host object is gone: forget what the drive kept for it.
void forget(Drive& d, const HostStat& st);

} // namespace pc::dos::attrib
