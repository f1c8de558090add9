/*
 * Fills a built dialog with language texts and wires or switches its buttons, reaching each
 * control by id through the DialogBuilder. An id that has no fitting control is passed over.
 */
#include "platform/qt/DialogTexts.h"

#include "platform/qt/TextEdge.h"

#include <QAbstractButton>

void ApplyControlTexts(QWidget* dialog, zb::DialogBuilder& controls,
                       const std::function<std::string(const char* key)>& text,
                       std::initializer_list<LngControlText> texts) {
  dialog->setWindowTitle(zb::toQString(text("Title")));
  for (const auto& t : texts)
    controls.setControlText(t.id, zb::toQString(text(t.key)));
}

void OnClicked(QWidget* dialog, const zb::DialogBuilder& controls, int id,
               std::function<void()> handler) {
  // The dialog is the connection's context, so the handler is dropped when the dialog is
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
