#pragma once
// CAboutDlg: the program's icon, name and version, and the maker's notice.
#include <QDialog>

class QLabel;

namespace ltpk {

class CAboutDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CAboutDlg(QWidget* parent);
  QLabel* versionLabel() const { return version_; }

 private:
  QLabel* version_;
};

}  // namespace ltpk
