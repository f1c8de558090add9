/*
 * Gives the forms one way to choose a text file: the installed chooser if there is one, else a
 * modal Qt file dialog. The chooser is held once for the whole process and looked up on each call,
 * so it must be installed before the call it is to answer.
 */
#include "forms/base/TxtFileSelect.h"

#include "platform/qt/TextEdge.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStringList>

namespace {

TxtFileChooser& Chooser() {
  static TxtFileChooser chooser;
  return chooser;
}

} // namespace

void SetTxtFileChooser(TxtFileChooser chooser) {
  Chooser() = std::move(chooser);
}

bool SelectTxtFile(QWidget* parent, std::string& path, bool open,
                   const std::vector<TxtFileFilter>& filters) {
  if (Chooser())
    return Chooser()(path, open, filters);
  // Restored after a cancel too; the chosen path still holds then, as selectedFiles gives absolute
  // names.
  const QString cwd = QDir::currentPath();
  QFileDialog dlg(parent);
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dlg.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dlg.setOption(QFileDialog::ReadOnly, false);
  dlg.setOption(QFileDialog::DontConfirmOverwrite, false);
  QStringList names;
  for (const TxtFileFilter& f : filters)
    names << zb::toQString(f.text);
  // The dialog's name filters ignore case: "*.TXT" also shows "a.txt".
  dlg.setNameFilters(names);
  // A name typed without an extension gets one on saving: "list" becomes "list.txt".
  if (filters.size() > 1)
    dlg.setDefaultSuffix(QStringLiteral("txt"));
  if (!path.empty())
    dlg.selectFile(QFile::decodeName(path.c_str()));
  const bool ok = dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty();
  if (ok)
    path = QFile::encodeName(dlg.selectedFiles().front()).toStdString();
  QDir::setCurrent(cwd);
  return ok;
}
