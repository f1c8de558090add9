/*
 * Turns a text description into a system data file. Reading, applying and saving run in that
 * order, and a failure in one stops the rest, so no save is attempted after a rejected rule. Each
 * rule is split into words, parsed by the small helpers, checked as a whole against the item it
 * names, and only then copied into the image. Later rules overwrite bytes set by earlier ones.
 */
#include "tools/dmagen/DmaGen.h"

#include "shell/TextFile.h"
#include "sysdata/SysData.h"
#include "sysdata/SysDataFile.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// "FF" or "FF*16" into bytes; false for anything else.
bool ParseBytes(const std::string& word, std::vector<uint8_t>& out) {
  // Without a star, find gives npos and substr then takes the whole word as the hex part.
  const size_t star = word.find('*');
  const std::string hex = word.substr(0, star);
  if (hex.size() != 2 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
    return false;
  }
  long repeat = 1;
  if (star != std::string::npos) {
    const std::string count = word.substr(star + 1);
    // The limit of five digits bounds the repeat at 99999. A count of 0 is accepted and appends
    // nothing.
    if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos ||
        count.size() > 5) {
      return false;
    }
    repeat = std::strtol(count.c_str(), nullptr, 10);
  }
  out.insert(out.end(), static_cast<size_t>(repeat),
             static_cast<uint8_t>(std::strtol(hex.c_str(), nullptr, 16)));
  return true;
}

bool ParseNumber(const std::string& word, int* value) {
  // Digits only, so a sign is refused and results are never negative; six digits at most keep the
  // value within int.
  if (word.empty() || word.size() > 6 ||
      word.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  *value = std::atoi(word.c_str());
  return true;
}

// "12" or "12:0,3-5" into the item id and the chosen elements (none chosen: every element).
bool ParseTarget(const std::string& word, int* id, std::vector<std::pair<int, int>>& ranges) {
  const size_t colon = word.find(':');
  if (!ParseNumber(word.substr(0, colon), id)) {
    return false;
  }
  if (colon == std::string::npos) {
    return true;
  }
  std::istringstream list(word.substr(colon + 1));
  std::string piece;
  while (std::getline(list, piece, ',')) {
    const size_t dash = piece.find('-');
    int first = 0, last = 0;
    // "3-5" gives first 3 and last 5; a lone "3" serves as both ends. An empty piece, as in
    // "0,,3", fails in ParseNumber.
    if (!ParseNumber(piece.substr(0, dash), &first) ||
        !ParseNumber(dash == std::string::npos ? piece : piece.substr(dash + 1), &last) ||
        last < first) {
      return false;
    }
    ranges.emplace_back(first, last);
  }
  // getline yields no empty piece after a trailing comma, so "0," has to be caught here; "12:"
  // fails because it leaves no ranges.
  return !ranges.empty() && word.back() != ',';
}

} // namespace

int ApplyDefaults(const std::string& description, CSysData& image, std::string* error) {
  std::istringstream in(description);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const size_t hash = line.find('#');
    std::istringstream words(line.substr(0, hash));
    std::string idWord, offsetWord, word;
    if (!(words >> idWord)) {
      continue; // empty or comment line
    }
    int id = 0, offset = 0;
    std::vector<uint8_t> bytes;
    std::vector<std::pair<int, int>> ranges;
    bool ok = ParseTarget(idWord, &id, ranges) && (words >> offsetWord) &&
              ParseNumber(offsetWord, &offset);
    while (ok && (words >> word)) {
      ok = ParseBytes(word, bytes);
    }
    CSysItemInfo* item = ok ? image.GetItem(id) : nullptr;
    // An item with no elements gets the range 0 to -1, which passes the check below and writes
    // nothing.
    if (item != nullptr && ranges.empty()) {
      ranges.emplace_back(0, item->m_count - 1);
    }
    const bool inside = item != nullptr && std::all_of(ranges.begin(), ranges.end(),
                                                       [&](const std::pair<int, int>& r) {
                                                         return r.second < item->m_count;
                                                       });
    // Everything is checked before the first byte is copied, so a rejected rule changes nothing.
    // With an element size of 16, offset 14 and "FF*2" just fit, while offset 15 does not.
    if (item == nullptr || bytes.empty() || !inside ||
        static_cast<size_t>(offset) + bytes.size() > static_cast<size_t>(item->m_size)) {
      // The message follows the order of the checks: syntax, item, element, then size.
      if (error != nullptr) {
        *error = "line " + std::to_string(number) + ": " +
                 (!ok || bytes.empty() ? "expected <item id>[:<elements>] <offset> <byte>..."
                  : item == nullptr    ? "no item " + idWord.substr(0, idWord.find(':'))
                  : !inside            ? "no such element of item " + std::to_string(id)
                                       : "the bytes do not fit the element");
      }
      return number;
    }
    for (const auto& [first, last] : ranges) {
      for (int e = first; e <= last; ++e) {
        std::copy(bytes.begin(), bytes.end(), item->Element(e) + offset);
      }
    }
  }
  return 0;
}

int GenerateDefaultDma(const std::string& descriptionPath, const std::string& outputPath,
                       std::string* error) {
  CTextLineReader reader;
  if (!reader.Open(descriptionPath)) {
    *error = "cannot read " + descriptionPath;
    return 1;
  }
  std::string description, line;
  while (reader.ReadLine(line)) {
    // The newline lets ApplyDefaults split the text again and count lines for its messages.
    description += line + "\n";
  }
  auto image = std::make_unique<CSysData>();
  if (ApplyDefaults(description, *image, error) != 0) {
    return 1;
  }
  CSysDataFile file(image.get());
  if (file.Save(outputPath) != 1) {
    *error =
        "cannot write " + outputPath + " (file error " + std::to_string(file.m_fileError) + ")";
    return 1;
  }
  return 0;
}
