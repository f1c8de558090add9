/*
 * Applies language texts to a dialog and wires and switches its buttons by control id. An id
 * without a button is skipped, so callers need no check of their own.
 */
#include "maintenance/ui/DialogTexts.h"

#include "platform/qt/TextEdge.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"

#include <QAbstractButton>

// The section is returned so that the caller can read further keys from it, as the system change
// dialog does for its state words.
const CLngSection* ApplySectionTexts(QWidget* dialog, zb::DialogBuilder& controls,
                                     const char* section,
                                     std::initializer_list<LngControlText> texts) {
  const CLngSection* s = FindLngSection(section);
  if (!s)
    return nullptr;
  dialog->setWindowTitle(zb::toQString(s->GetValue("Title", "")));
  for (const auto& t : texts)
    controls.setControlText(t.id, zb::toQString(s->GetValue(t.key, "")));
  return s;
}

void OnClicked(QWidget* dialog, const zb::DialogBuilder& controls, int id,
               std::function<void()> handler) {
  // The dialog is the connection's context object, so Qt drops the handler when the dialog is
  // destroyed.
  if (auto* b = controls.button(id))
    QObject::connect(b, &QAbstractButton::clicked, dialog, std::move(handler));
}

void EnableButtons(const zb::DialogBuilder& controls,
                   std::initializer_list<std::pair<int, bool>> states) {
  for (auto [id, on] : states)
    if (auto* b = controls.button(id))
      b->setEnabled(on);
}
