// Message.txt on arbitrary bytes: the numbers the file's own lines begin with, their neighbours
// and the ends of the number range are looked up.

#include "FuzzSupport.h"
#include "shell/MessageText.h"

#include <climits>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zbfuzz::UseModelFolder({});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = zbfuzz::WriteFile("M/L/Message.txt", data, size);
  const std::string text(reinterpret_cast<const char*>(data), size);
  int looked = 0;
  for (size_t at = 0; at < text.size() && looked < 8; ++looked) {
    const long n = std::strtol(text.c_str() + at, nullptr, 10);
    const int number = static_cast<int>(n < INT_MIN ? INT_MIN : n > INT_MAX ? INT_MAX : n);
    GetMessageTextFromFile(path, number);
    GetMessageTextFromFile(path, number + (number < INT_MAX ? 1 : 0));
    const size_t eol = text.find('\n', at);
    at = eol == std::string::npos ? text.size() : eol + 1;
  }
  GetMessageTextFromFile(path, 0);
  GetMessageTextFromFile(path, INT_MIN);
  GetMessageTextFromFile(path, INT_MAX);
  ZB_FUZZ_CHECK(GetMessageText(30001) == GetMessageTextFromFile(path, 30001));
  return 0;
}
