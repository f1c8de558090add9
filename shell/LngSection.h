#pragma once
// One section of the language file or of convert.txt: a name, a title (language file only) and
// key/value pairs in file order. Texts are bytes in the model/language folder's code page.

#include <string>
#include <vector>

class CLngSection {
public:
  CLngSection() = default;
  CLngSection(const CLngSection&) = default;
  CLngSection& operator=(const CLngSection&) = default;
  virtual ~CLngSection() = default;

  // Sets the name, empties the title, the pairs and both arrays.
  void Init(const std::string& name);
  // Stores the key (leading and trailing white space removed) and the value (as given) as the
  // next pair; returns the new pair count.
  int AddPair(const std::string& key, const std::string& value);
  void SetTitle(const std::string& title);
  // The value of the first pair whose key equals key byte for byte; defaultText when none does.
  std::string GetValue(const std::string& key, const std::string& defaultText) const;
  // The value at index (from 0) when it is below the pair count, else defaultText.
  std::string GetValueAt(int index, const std::string& defaultText) const;

  std::string m_strName;  // lookups compare it exactly
  std::string m_strTitle; // title of the BEGIN line; always empty for convert.txt sections
  int m_nPairs = 0;       // only the first m_nPairs entries of the arrays count
  std::vector<std::string> m_keys;
  std::vector<std::string> m_values;
};

// Removes leading and trailing white space (blank, TAB, CR, LF, VT, FF).
std::string TrimWhiteSpace(const std::string& text);
