#pragma once
// Small pieces the maintenance dialogs' control tables share: the texts of a language-file
// section, buttons wired to handlers and enabled in groups.

#include "platform/qt/DialogTemplate.h"

#include <functional>
#include <initializer_list>
#include <utility>

class CLngSection;
class QWidget;

struct LngControlText {
  int id;
  const char* key;
};

// With the section, the window caption (key "Title") and every listed control's text come from
// it (a missing key gives an empty text); without it the template's texts stay. The section,
// or null.
const CLngSection* ApplySectionTexts(QWidget* dialog, zb::DialogBuilder& controls,
                                     const char* section,
                                     std::initializer_list<LngControlText> texts);
// Runs handler when button id is clicked (nothing when there is no such button).
void OnClicked(QWidget* dialog, const zb::DialogBuilder& controls, int id,
               std::function<void()> handler);
// Enables or disables each listed button.
void EnableButtons(const zb::DialogBuilder& controls,
                   std::initializer_list<std::pair<int, bool>> states);
