// sections: "FileSelect"
#include "maintenance/diagnostics/ui/SaveFileDialog.h"

#include "platform/qt/TextEdge.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"

#include <QFile>
#include <QFileDialog>

std::string TextFileFilter() {
  // A missing section still yields "Text File (*.txt)", so the dialog has a filter whichever
  // language texts are loaded.
  const CLngSection* s = FindLngSection("FileSelect");
  return (s ? s->GetValue("Text", "Text File") : std::string("Text File")) + " (*.txt)";
}

std::string ChooseSaveFile(QWidget* parent, const std::string& filter, const char* extension) {
  QFileDialog dlg(parent);
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setFileMode(QFileDialog::AnyFile);
  dlg.setNameFilter(zb::toQString(filter));
  dlg.setDefaultSuffix(QString::fromLatin1(extension));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
    return std::string();
  // The name goes back to the file system's own 8-bit encoding, so names with accents open the
  // same file through the standard streams.
  return QFile::encodeName(dlg.selectedFiles().front()).toStdString();
}
