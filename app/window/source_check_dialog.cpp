// The menu entry, the progress of the check and the dialog of its report.
#include "app/window/source_check_dialog.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "app/window/qt_text.h"
#include "app/window/source_check_texts.h"

namespace ltpk {
namespace {

// Files done of the total, in a progress dialog modal to the window; Cancel stops.
class CheckProgress : public SaveProgressSink {
 public:
  explicit CheckProgress(QWidget* owner) : dialog_(std::make_unique<QProgressDialog>(owner)) {
    dialog_->setWindowTitle(Q(text::kSourceCheckCaption));
    dialog_->setWindowModality(Qt::WindowModal);
    // The dialog is held back for 500 ms, so a quick check does not flash it on the screen.
    dialog_->setMinimumDuration(500);
    // Reaching the maximum would otherwise reset and hide the dialog; it stays until this object
    // is destroyed.
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
  }
  bool Continue(long long done, long long total) override {
    // The bar takes int, so both counts are capped at INT_MAX while the label shows them in full.
    // The maximum is set first so that the new value falls inside the range.
    dialog_->setMaximum(static_cast<int>(std::min<long long>(total, INT_MAX)));
    dialog_->setValue(static_cast<int>(std::min<long long>(done, INT_MAX)));
    dialog_->setLabelText(Q(text::kSourceCheckProgress).arg(done).arg(total));
    // Lets the dialog paint and take a click on Cancel, which the next line then sees.
    QApplication::processEvents();
    return !dialog_->wasCanceled();
  }

 private:
  std::unique_ptr<QProgressDialog> dialog_;
};

// A negative size or time counts as not known. Size 1024 with time 0 shows both, the time as
// "1970-01-01 00:00:00 UTC"; a time without a size is left out and gives the plain OK.
QString OkText(const SourceAnswer& a) {
  if (a.size >= 0 && a.time >= 0)
    return Q(text::kSourceOkSizeTime)
        .arg(a.size)
        .arg(QDateTime::fromSecsSinceEpoch(a.time, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss 'UTC'")));
  if (a.size >= 0) return Q(text::kSourceOkSize).arg(a.size);
  return Q(text::kSourceOk);
}

// Why it failed without the server's answer, in the window's language: the
// system's reason where there is one (the window set the system's language as
// its own), else the window's text for the library's.
QString FailureReason(const SourceAnswer& a) {
  // A nonzero systemError wins over the library's text, even where the table below has an entry
  // for it.
  if (a.systemError != 0) return Q(std::strerror(a.systemError));
  const auto* const end = std::end(text::kSourceReasons);
  // The match is exact, and a detail not in the table ends in the general failure text.
  const auto* const found = std::find_if(std::begin(text::kSourceReasons), end,
                                         [&a](const text::SourceReason& r) { return r.library == a.detail; });
  return Q(found != end ? found->shown : text::kSourceReasonFailed);
}

}  // namespace

// Picks one text by a.result, then adds the redirect count where there was one. |timeoutSeconds|
// is used for the timed-out result alone.
QString SourceResultText(const SourceAnswer& a, int timeoutSeconds) {
  QString text;
  switch (a.result) {
    case LTC_SOURCE_OK: text = OkText(a); break;
    // An empty status line leaves the bare number, such as "404".
    case LTC_SOURCE_REFUSED: text = a.statusLine.empty() ? QString::number(a.status) : Q(a.statusLine); break;
    case LTC_SOURCE_LOGIN_REFUSED: text = Q(text::kSourceLoginRefused); break;
    case LTC_SOURCE_TIMED_OUT: text = Q(text::kSourceTimedOut).arg(timeoutSeconds); break;
    case LTC_SOURCE_NO_HOST: text = Q(text::kSourceNoHost); break;
    case LTC_SOURCE_NO_CONNECTION: text = Q(text::kSourceNoConnection).arg(FailureReason(a)); break;
    case LTC_SOURCE_TOO_MANY_REDIRECTS: text = Q(text::kSourceTooManyRedirects).arg(a.redirects); break;
    case LTC_SOURCE_NO_SERVER: text = Q(text::kSourceNoServer); break;
    case LTC_SOURCE_PROXY_FAILED: text = Q(text::kSourceProxyFailed).arg(FailureReason(a)); break;
    case LTC_SOURCE_STOPPED: text = Q(text::kSourceNotAsked); break;
    // Result codes without a case of their own also end here, so a new one still shows a reason.
    default: text = Q(text::kSourceFailed).arg(FailureReason(a)); break;
  }
  // Wraps the finished text: "OK" after 2 redirects becomes "OK（転送 2 回）". The too-many-redirects
  // text already carries the count and is not wrapped.
  if (a.redirects > 0 && a.result != LTC_SOURCE_TOO_MANY_REDIRECTS)
    text = Q(text::kSourceRedirected).arg(text).arg(a.redirects);
  return text;
}

SourceCheckDialog::SourceCheckDialog(const std::vector<SourceAnswer>& answers, SourceCheckRun run, QWidget* owner)
    : QDialog(owner) {
  setObjectName("sourceCheck");
  setWindowTitle(Q(text::kSourceCheckCaption));
  std::size_t failed = 0;
  // Anything but LTC_SOURCE_OK counts as failed, including sources not asked because the check was
  // stopped. The summary for a stopped check therefore leaves the number out.
  for (const SourceAnswer& a : answers) failed += a.result == LTC_SOURCE_OK ? 0 : 1;
  auto* summary = new QLabel(this);
  summary->setObjectName("sourceSummary");
  summary->setText(run == SourceCheckRun::kStopped ? Q(text::kSourceStoppedSummary)
                   : failed == 0 ? Q(text::kSourceAllAnswered).arg(answers.size())
                                 : Q(text::kSourceSomeFailed).arg(answers.size()).arg(failed));
  // Rows keep the order of |answers|; nothing is sorted here. The table owns the items set into
  // it.
  auto* table = new QTableWidget(static_cast<int>(answers.size()), 2, this);
  table->setObjectName("sourceTable");
  table->setHorizontalHeaderLabels({Q(text::kSourceColumnUrl), Q(text::kSourceColumnResult)});
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->verticalHeader()->hide();
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const int row = static_cast<int>(i);
    table->setItem(row, 0, new QTableWidgetItem(Q(answers[i].url)));
    table->setItem(row, 1, new QTableWidgetItem(SourceResultText(answers[i], LTC_DEFAULT_SOURCE_TIMEOUT)));
  }
  table->resizeColumnsToContents();
  // The result column takes the width left over after both columns were fitted to their contents.
  table->horizontalHeader()->setStretchLastSection(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // Close has the reject role, so the box emits rejected; without this connection the button would
  // do nothing.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(summary);
  layout->addWidget(table);
  layout->addWidget(buttons);
  resize(720, 360);
}

QAction* AddSourceCheckAction(QWidget& owner, const LibraryLink& library, const ItemList& list) {
  auto* action = new QAction(Q(text::kCheckSourcesEntry), &owner);
  action->setObjectName("checkSources");
  const LTCOperationTable* ops = library.ops;
  // The action keeps a pointer to the operation table and a reference to the list, so both must
  // outlive it; the LibraryLink itself is not kept. With |owner| as the context object, the
  // connection ends when the window is destroyed.
  QObject::connect(action, &QAction::triggered, &owner, [&owner, ops, &list] {
    std::vector<SourceAnswer> answers;
    SourceCheckRun run = SourceCheckRun::kFailed;
    {
      // The inner scope destroys the progress dialog before a message or the report opens over the
      // window.
      CheckProgress progress(&owner);
      run = CheckItemSources(*ops, list.entries(), &progress, &answers);
    }
    // Neither outcome has a report to show. A stopped check goes on to the dialog with the answers
    // it has.
    if (run == SourceCheckRun::kNone || run == SourceCheckRun::kFailed) {
      QMessageBox::information(&owner, Q(text::kSourceCheckCaption),
                               Q(run == SourceCheckRun::kNone ? text::kSourceNoServers : text::kSourceCheckFailed));
      return;
    }
    SourceCheckDialog dialog(answers, run, &owner);
    dialog.exec();
  });
  owner.addAction(action);
  // Under this policy Qt builds the context menu from the widget's actions, which is why the entry
  // is added to them above.
  owner.setContextMenuPolicy(Qt::ActionsContextMenu);
  return action;
}

}  // namespace ltpk
