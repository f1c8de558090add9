#pragma once
// Small pieces that the dialogs' control tables share: the texts of a language-file section,
// buttons wired to handlers and enabled in groups.

#include "platform/qt/DialogTemplate.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

class QWidget;

struct LngControlText {
  int id;
  const char* key;
};

// The window caption (key "Title") and every listed control's text from text(key), bytes in the
// model/language folder's code page.
void ApplyControlTexts(QWidget* dialog, zb::DialogBuilder& controls,
                       const std::function<std::string(const char* key)>& text,
                       std::initializer_list<LngControlText> texts);
// With a section of the language file (anything with GetValue(key, defaultText), null when the
// file has none), the caption and the listed controls' texts come from it (a missing key gives an
// empty text); without it the template's texts stay. The section, or null:
//   if (const CLngSection* s = ApplySectionTexts(this, m_controls, FindLngSection("PBX2PC"),
//                                                {{IDC_START, "Start"}}))
//     ...
template <class Section>
const Section* ApplySectionTexts(QWidget* dialog, zb::DialogBuilder& controls,
                                 const Section* section,
                                 std::initializer_list<LngControlText> texts) {
  if (section)
    ApplyControlTexts(
        dialog, controls, [section](const char* key) { return section->GetValue(key, ""); }, texts);
  return section;
}
// Runs handler when button id is clicked (nothing when there is no such button).
void OnClicked(QWidget* dialog, const zb::DialogBuilder& controls, int id,
               std::function<void()> handler);
// Enables or disables each listed button.
void EnableButtons(const zb::DialogBuilder& controls,
                   std::initializer_list<std::pair<int, bool>> states);
