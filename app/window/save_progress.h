#pragma once
// While a SaveProgress lives, the library's progress reports drive a progress dialog
// (bytes done of the total) owned by |owner|, modal to it once shown. Each report lets
// the window paint and take the dialog's Cancel, which asks the library to stop.
#include <QPointer>

#include <memory>

class QProgressDialog;
class QWidget;

namespace ltpk {

class SaveProgress {
 public:
  explicit SaveProgress(QWidget* owner);
  ~SaveProgress();
  SaveProgress(const SaveProgress&) = delete;
  SaveProgress& operator=(const SaveProgress&) = delete;

 private:
  static int Report(long long done, long long total, void* context);
  bool Update(long long done, long long total);

  QPointer<QWidget> owner_;
  std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace ltpk
