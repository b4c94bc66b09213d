#pragma once
// The window's check of the list's sources: an entry of the window's menu runs
// CheckSources on the list's FTP and HTTP items (a progress dialog meanwhile,
// whose Cancel stops it) and shows the report in a dialog, failing rows first.
#include <QDialog>

#include <vector>

#include "app/authoring/document_build.h"
#include "app/authoring/item_list.h"
#include "app/authoring/item_sources.h"

class QAction;
class QWidget;

namespace ltpk {

// The text of an answer's result column, in the language in use.
QString SourceResultText(const SourceAnswer& answer, int timeoutSeconds);

class SourceCheckDialog : public QDialog {
 public:
  SourceCheckDialog(const std::vector<SourceAnswer>& answers, SourceCheckRun run, QWidget* owner);
};

// Adds the entry to |owner|'s actions (its context menu); it checks |list|'s items
// through |library|'s operation table.
QAction* AddSourceCheckAction(QWidget& owner, const LibraryLink& library, const ItemList& list);

}  // namespace ltpk
