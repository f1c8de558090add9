#pragma once
// Files of the model/language folder are found whatever the case of their names:
// "SystemData.txt" and "Systemdata.txt" are one file, so are "default.dma" and "DEFAULT.DMA".
// Only ASCII letters fold; other bytes compare exactly.

#include <string>

namespace zb {

// True when a and b are equal with ASCII letters compared without regard to case.
bool equalsNoCase(const std::string& a, const std::string& b);

// The path of the file called name in folder: folder + '/' + the name as it is on disk. A file of
// exactly that name is preferred; otherwise the entry whose name matches without regard to case
// (the first in byte order when several do). When nothing matches, folder + '/' + name as given,
// so that opening it fails in the ordinary way and messages name the expected file.
std::string findFileNoCase(const std::string& folder, const std::string& name);

// True when findFileNoCase finds an existing regular file (or a link to one).
bool fileExistsNoCase(const std::string& folder, const std::string& name);

} // namespace zb
