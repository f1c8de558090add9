#pragma once
// Shared helpers of the language-table tests.

#include "shell/LngTable.h"

#include <string>

// One line per used section: name, " \"title\"" when there is one, then ": " and every pair as
// key=<value>, separated by ", ". Convert.txt sections are marked with a leading '@'.
inline std::string DumpTable(const CLngTable& table) {
  std::string out;
  for (int i = 0; i < table.GetLngSectionCount(); ++i) {
    const CLngSection* s = table.GetLngSection(i);
    if (i >= table.GetLngFileSectionCount())
      out += '@';
    out += s->m_strName;
    if (!s->m_strTitle.empty())
      out += " \"" + s->m_strTitle + '"';
    out += ":";
    for (int j = 0; j < s->m_nPairs; ++j)
      out += (j ? ", " : " ") + s->m_keys[j] + "=<" + s->m_values[j] + ">";
    out += "\n";
  }
  return out;
}
