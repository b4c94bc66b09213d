#pragma once
// The progress of one save as a progress dialog (bytes done of the total) owned by
// |owner|, modal to it once shown. Each report lets the window paint and take the
// dialog's Cancel, which asks the save to stop. The dialog closes when the save ends
// (before any message or the mail hand-off), at the latest with the object.
#include <QPointer>

#include <memory>

#include "app/authoring/library_save.h"

class QProgressDialog;
class QWidget;

namespace ltpk {

class SaveProgress : public SaveProgressSink {
 public:
  explicit SaveProgress(QWidget* owner);
  ~SaveProgress() override;
  SaveProgress(const SaveProgress&) = delete;
  SaveProgress& operator=(const SaveProgress&) = delete;

  bool Continue(long long done, long long total) override;
  // Closes the dialog.
  void Finished() override;

 private:

  QPointer<QWidget> owner_;
  std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace ltpk
