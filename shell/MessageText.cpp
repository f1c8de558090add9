/*
 * Finds a message text by its number, scanning the file from the top and stopping at the first
 * line whose number matches, so a later duplicate is not reached. GetMessageText asks the
 * installed source first and goes to the file only when none is set. The source pointer is atomic,
 * so one thread may change it while another looks up a message.
 */
#include "shell/MessageText.h"

#include "shell/AppPaths.h"
#include "shell/LngSection.h"
#include "shell/TextFile.h"

#include <atomic>
#include <climits>

namespace {

constexpr const char kFullWidthBlank[] = "\x81\x40";

bool isCSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The decimal value at the start of text in the way of atoi (leading white space, an optional
// sign, digits); out-of-range values stop at the limits instead of overflowing.
long long leadingNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && isCSpace(text[i]))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Once value exceeds 2147483648 further digits are passed over, so it cannot overflow:
    // 99999999999 stops at 9999999999, still outside int and equal to no message number.
    if (value <= static_cast<long long>(INT_MAX) + 1)
      value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

size_t firstSeparator(const std::string& line) {
  size_t sep = line.find_first_of(" \t");
  const size_t wide = line.find(kFullWidthBlank);
  // npos is the largest size_t, so this also holds when one of the two searches found nothing.
  if (wide < sep)
    sep = wide;
  return sep;
}

} // namespace

std::string GetMessageTextFromFile(const std::string& path, int number) {
  CTextLineReader reader;
  if (!reader.Open(path))
    return std::string();
  std::string line;
  while (reader.ReadLine(line)) {
    const size_t sep = firstSeparator(line);
    if (sep == std::string::npos)
      continue;
    if (leadingNumber(line.substr(0, sep)) != number)
      continue;
    std::string text;
    // The copy begins at the separator itself; the trim at the end removes it.
    for (size_t i = sep; i < line.size(); ++i) {
      if (line.compare(i, 2, kFullWidthBlank) == 0) {
        text += "  ";
        ++i;
      } else {
        text += line[i];
      }
    }
    return TrimWhiteSpace(text);
  }
  return kMessageNotFound;
}

namespace {
std::atomic<MessageTextSource> g_source{nullptr};
} // namespace

std::string GetMessageText(int number) {
  // Loaded once, so the pointer tested is the pointer called.
  if (MessageTextSource source = g_source.load())
    return source(number);
  return GetMessageTextFromFile(AppPaths().FolderFile("Message.txt"), number);
}

void SetMessageTextSource(MessageTextSource source) {
  g_source.store(source);
}
