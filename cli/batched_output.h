#pragma once
// A long listing gathered and written kOutputBatchBytes at a time: one write for
// many lines. A failed write is left to the stream's error flag.
#include <cstdio>
#include <string>

#include "cli/terminal.h"

namespace ltpk::cli {

class BatchedOutput {
 public:
  explicit BatchedOutput(std::FILE* out) : out_(out) { text_.reserve(2 * kOutputBatchBytes); }
  ~BatchedOutput() { Flush(); }
  BatchedOutput(const BatchedOutput&) = delete;
  BatchedOutput& operator=(const BatchedOutput&) = delete;

  // What is gathered, to append to.
  std::string& text() { return text_; }
  // Writes what is gathered once it has grown to a batch.
  void Gathered() {
    if (text_.size() >= kOutputBatchBytes) Flush();
  }
  void Flush() {
    if (!text_.empty()) std::fwrite(text_.data(), 1, text_.size(), out_);
    text_.clear();
  }

 private:
  std::FILE* out_;
  std::string text_;
};

}  // namespace ltpk::cli
