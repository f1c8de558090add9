#pragma once
// Numbered message texts from "Message.txt" of the model/language folder. One message per line:
// the number, a separator (the first blank, TAB or full-width blank, bytes 0x81 0x40) and the
// text. The file is read at every call, so an edited file takes effect at once.

#include <string>

// The text shown when the file has no line with the number asked for.
inline constexpr const char* kMessageNotFound = "Can't find the message";

// The text of message number from Message.txt of AppPaths()'s model/language folder: trimmed,
// each full-width blank turned into two blanks; kMessageNotFound when no line has the number; the
// empty text when the file cannot be opened.
std::string GetMessageText(int number);

// The same lookup in the file at path (for the editors and tests).
std::string GetMessageTextFromFile(const std::string& path, int number);

// Replaces where GetMessageText takes its texts from (tests that check which message a step
// shows install a source that answers with the number); null returns to Message.txt.
using MessageTextSource = std::string (*)(int number);
void SetMessageTextSource(MessageTextSource source);
