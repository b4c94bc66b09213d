#pragma once
// The form of "cairn show" for people: an indented tree, written as the document
// is walked.
#include <cstdio>
#include <string>

#include "cli/batched_output.h"
#include "cli/document_view.h"

namespace ltpk::cli {

// One "key: value" line per field, children indented by two spaces; fields that
// are empty or not set are left out. The lines go to |out| in batches, and the
// rest at Finish (or when the printer goes).
class DocumentPrinter : public DocumentVisitor {
 public:
  explicit DocumentPrinter(std::FILE* out) : out_(out) {}

  void Document(const DocumentView& document) override;
  void Task(const TaskView& task) override;
  void Source(const SourceView& source) override;
  void FileList(const FileListView& list) override;
  void File(const FileView& file) override;
  void Attachment(const AttachmentView& attachment) override;
  void UnnamedRecord(const RecordView& record) override;
  // Writes what is gathered.
  void Finish() { out_.Flush(); }

 private:
  void Field(int depth, std::string_view key, std::string_view value);
  void Flag(int depth, std::string_view key, bool set);
  // A node with children: its key and label (on one line), the children at depth + 1.
  void Node(int depth, std::string_view key, std::string_view label);
  void Line(int depth, std::string_view key, std::string_view value);
  void Gathered() { out_.Gathered(); }

  BatchedOutput out_;
};

}  // namespace ltpk::cli
