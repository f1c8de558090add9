#pragma once
// The voice-mail form (screen 22): the voice-mail ports, one per column, on its first page and
// the voice-mail system settings, one per row, on its second. Its title is the second page's
// section. Before every commit it packs the port table of the working image: the entries of the
// selected ports first, in port order, then the free ones; Apply on the first page shows the
// packed table.

#include "forms/base/PagedForm.h"

class CViewVoiceMail : public CPagedForm {
  Q_OBJECT
public:
  explicit CViewVoiceMail(CPC470Doc* doc);

  // A section of the form selects its page (ports by column, settings by row); any other
  // section only shows the description of the current cell.
  void GoToItem(const std::string& entryText, int item) override;
  void OnButtonApply() override;

protected:
  void JumpTarget(const std::string& entryText, int& page, ItemJump& how) override;
  // The packing shows nothing and stops nothing: a table that does not match the selection is
  // committed as edited.
  void BeforeCommit() override;
};
