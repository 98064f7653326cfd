// Password-protected ZIP archives of the data set.
//
// Archives this program writes are encrypted with AES-256 (the WinZip AES
// form that 7-Zip and other archivers read) when a password is given; the
// members are stored flat, each under the bare name the caller gives.
// Reading takes AES and the traditional ZIP 2.0 encryption of older
// archives alike.
//
// An archive is written into a temporary file beside its final name and
// takes that name only when complete, so a failure leaves no half archive.
// Unpacking refuses any member name that could lead out of the target
// folder (a folder part, "..", an absolute path, a drive) and checks every
// member to its end (its checksum, and for AES its authentication code)
// before it reports success.
//
// The password is never part of a status or a log line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace platform {

struct zip_member {
  std::string source;  // the file to add, as the caller found it
  std::string name;    // its name in the archive: a bare file name
};

// Writes `members` into the archive `path` (replacing one of that name),
// compressed, encrypted with AES-256 under `password` unless it is empty.
// `progress` (may be empty) hears the name of each member as it is taken.
// Errors: invalid_input for a member name that is not a bare file name or
// is given twice; not_found / io for a source that cannot be read, with the
// message "Ne mogu dodati " and the source as given; io for the archive
// itself. Nothing is left under `path` (nor beside it) after a failure.
status zip_write(const std::string& path, const std::vector<zip_member>& members,
                 std::string_view password,
                 const std::function<void(const std::string& name)>& progress = {});

struct zip_entry {
  std::string name;
  uint64_t size = 0;
  bool encrypted = false;
};

// The members of the archive `path`. damaged when it is not a whole ZIP
// archive (a truncated download, another kind of file); not_found when it
// does not exist.
result<std::vector<zip_entry>> zip_list(const std::string& path);

// Whether `name` may be unpacked as a file of its own in a folder: not
// empty, no '/', '\\' or ':', not "." or "..", no control character.
bool safe_member_name(std::string_view name);

// Unpacks every member of `path` into the existing folder `dir`, each
// under its own name, with `password`. Nothing is unpacked when a member
// name is not safe or a member is not a plain file (a link stored under a
// file's name): invalid_input naming it; nor when the members' sizes as
// the archive states them add up to more than the free space of `dir`
// (invalid_input naming both). A member that unpacks to more than its
// stated size is damaged. Every member is read to its end
// and checked; refused for a wrong password, damaged for a member that
// fails its check (naming it) or an archive that is not whole. After a failure the
// files already written into `dir` stay there: unpack into a new folder.
status zip_extract(const std::string& path, std::string_view password, const std::string& dir);

}  // namespace platform
