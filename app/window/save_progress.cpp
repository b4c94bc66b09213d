/*
 * Turns a save's byte counts into a progress dialog, made at the first report with a usable total
 * and dropped by Finished. Continue returns false once the user has cancelled.
 */
#include "app/window/save_progress.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProgressDialog>

#include "app/authoring/messages.h"
#include "app/window/dialog_units.h"
#include "app/window/qt_text.h"
#include "app/window/window_limits.h"

namespace ltpk {
namespace {
constexpr int kSteps = 1000;  // the bar counts thousandths of the total
}

SaveProgress::SaveProgress(QWidget* owner) : owner_(owner) {}

SaveProgress::~SaveProgress() = default;

void SaveProgress::Finished() { dialog_.reset(); }

bool SaveProgress::Continue(long long done, long long total) {
  // Also keeps the division below from a zero total.
  if (total <= 0) return true;
  if (!dialog_) {
    dialog_ = std::make_unique<QProgressDialog>(owner_);
    dialog_->setObjectName("saveProgress");
    dialog_->setFont(DialogFont());
    dialog_->setWindowTitle(Q(text::kProgressCaption));
    dialog_->setCancelButtonText(Q(text::kMessageBoxCancel));
    dialog_->setWindowModality(Qt::WindowModal);
    // By default the dialog would reset and hide itself at its maximum; it must stay until
    // Finished.
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setRange(0, kSteps);
    dialog_->setMinimumDuration(kProgressShowDelayMs);
    dialog_->setValue(0);
  }
  const QLocale locale;
  dialog_->setLabelText(Q(text::kProgressLabel).arg(locale.toString(done), locale.toString(total)));
  const long long clamped = done < 0 ? 0 : (done > total ? total : done);
  // Scaling keeps large byte counts within the bar's int range: 512 of 2048 gives 512 * 1000 /
  // 2048 = 250.
  dialog_->setValue(static_cast<int>(clamped * kSteps / total));
  // Until the dialog shows (and blocks the window), the window only paints.
  QCoreApplication::processEvents(dialog_->isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
  return !dialog_->wasCanceled();
}

}  // namespace ltpk
