#pragma once
// Saving a file the maintenance dialogs write (text saves of logs and dumps, the trace): the
// content goes to a temporary file beside the target, which then replaces the target with one
// rename, so a save that fails leaves an older file as it was. Failures come back as the text of
// the file-error message (20402 to 20416) for their cause.

#include <string>

// The temporary file beside target that a save writes first.
std::string SaveTempPath(const std::string& target);
// Writes text (lines ended by "\n", written as CR LF) in place of target: an empty string when
// done, else the file-error text for the cause.
std::string SaveTextFile(const std::string& target, const std::string& text);
// The file-error text for a failure to create target (errno err at the create).
std::string CreateErrorText(const std::string& target, int err);
// The file-error text for cause on target, the generic one when the cause has none.
std::string SaveErrorText(const std::string& target, int cause);
