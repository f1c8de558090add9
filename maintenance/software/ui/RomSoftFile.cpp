/*
 * Builds the filter text for S-record files and runs the Qt file dialog with it, for opening or
 * saving.
 */
#include "maintenance/software/ui/RomSoftFile.h"

#include "platform/qt/TextEdge.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"

#include <QFile>
#include <QFileDialog>

std::string RomSoftFileFilter(bool leadingBlank) {
  std::string type = "Rom Soft";
  if (const CLngSection* s = FindLngSection("FileSelect"))
    type = s->GetValue("RomSoft", "");
  // With the type "Rom Soft" this gives "Rom Soft(*.s)", or "Rom Soft (*.s)" with leadingBlank.
  return type + (leadingBlank ? " (*.s)" : "(*.s)");
}

std::string ChooseRomSoftFile(QWidget* parent, bool save, bool leadingBlank) {
  QFileDialog dlg(parent);
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving must accept a name that does not exist yet; opening must not.
  dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dlg.setNameFilter(zb::toQString(RomSoftFileFilter(leadingBlank)));
  dlg.selectFile(QStringLiteral("*.s"));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
    return std::string();
  return QFile::encodeName(dlg.selectedFiles().front()).toStdString();
}
