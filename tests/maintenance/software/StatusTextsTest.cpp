// The shipped message texts that the software dialogs write into their status lines fit there,
// whole: the download and upload dialogs have one line, the install two. A text cut at the
// line's end would hide what the exchange did. Pictures of the lines land in forms-png.
#include "maintenance/RomImage.h"
#include "maintenance/RomSoftReader.h"
#include "maintenance/software/ui/Pbx2PcDlg.h"
#include "maintenance/software/ui/Pc2PbxDlg.h"
#include "maintenance/software/ui/SoftInstallDlg.h"
#include "shell/AppPaths.h"
#include "shell/MessageText.h"
#include "tests/support/QtApp.h"

#include <QLabel>

#include <filesystem>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace zbtest;

struct StatusCase {
  const char* name;
  std::function<std::unique_ptr<QDialog>(CRomSoftReader&, CRomImage&)> make;
  std::function<QLabel*(QDialog&)> status;
  // The messages the dialog's machine writes into its status line, with what follows them.
  std::vector<std::pair<int, std::string>> texts;
};

template <class Dlg>
StatusCase Case(const char* name, std::vector<std::pair<int, std::string>> texts) {
  return {name, [](CRomSoftReader& r, CRomImage& i) { return std::make_unique<Dlg>(r, i); },
          [](QDialog& d) { return static_cast<Dlg&>(d).Controls().label(Dlg::IDC_STATUS); },
          std::move(texts)};
}

template <>
StatusCase Case<CPbx2PcDlg>(const char* name, std::vector<std::pair<int, std::string>> texts) {
  return {name, [](CRomSoftReader&, CRomImage&) { return std::make_unique<CPbx2PcDlg>(); },
          [](QDialog& d) {
            return static_cast<CPbx2PcDlg&>(d).Controls().label(CPbx2PcDlg::IDC_STATUS);
          },
          std::move(texts)};
}

void PrintTo(const StatusCase& c, std::ostream* os) {
  *os << c.name;
}

class ShippedStatusTexts : public ::testing::TestWithParam<StatusCase> {
protected:
  void SetUp() override { AppPaths().Set(ZB_DATA_DIR, "QM-ZB470NE(G)", "English"); }

  WithQtApp m_app;
  CRomSoftReader reader;
  CRomImage image;
};

TEST_P(ShippedStatusTexts, FitTheStatusLine) {
  const StatusCase& c = GetParam();
  std::unique_ptr<QDialog> dlg = c.make(reader, image);
  dlg->show();
  QLabel* status = c.status(*dlg);
  ASSERT_NE(status, nullptr);
  const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
  std::filesystem::create_directories(out);
  for (const auto& [message, rest] : c.texts) {
    const std::string text = GetMessageText(message) + rest;
    ASSERT_NE(text.find_first_not_of(' '), std::string::npos) << message;
    status->setText(QString::fromStdString(text));
    EXPECT_LE(status->heightForWidth(status->width()), status->height())
        << message << " does not fit " << c.name << ": " << text;
    dlg->grab().save(QString::fromStdString(
        (out / (std::string(c.name) + "-" + std::to_string(message) + ".png")).string()));
  }
}

const std::string kVersion = " Q301ZB470  /1.00";

INSTANTIATE_TEST_SUITE_P(
    Dialogs, ShippedStatusTexts,
    ::testing::Values(Case<CPc2PbxDlg>("CPc2PbxDlg", {{10029, ""}, {10100, ""}, {10077, ""}}),
                      Case<CPbx2PcDlg>("CPbx2PcDlg", {{10033, ""}, {10099, ""}, {10098, ""}}),
                      Case<CSoftInstallDlg>("CSoftInstallDlg",
                                            {{10033, ""}, {10040, ""}, {10041, kVersion}})),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
