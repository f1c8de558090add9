#pragma once
// Small POSIX file helpers of the platform layer.

#include <string>

namespace zb {

// The folder that holds a file: the part of path before its last '/' ("." when none, "/" for
// a file in the root).
std::string folderOf(const std::string& path);
// Creates folder and the folders above it that are missing, with mode (less the umask).
// 0 on success (also when it exists), -1 when it cannot be made or a file stands in the way.
int makeFolders(const std::string& folder, unsigned mode = 0700);
// Writes all of data to fd, going on after interruptions; false on a failure.
bool writeAll(int fd, const std::string& data);
// Reads fd to its end into data; false on a read failure.
bool readAll(int fd, std::string& data);

} // namespace zb
