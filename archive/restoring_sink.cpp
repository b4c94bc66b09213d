#include "archive/restoring_sink.h"

namespace ltc {

RestoringSink::RestoringSink(ByteSink& output, bool compressed, const CBlowfish* cipher, std::uint32_t keep,
                             unsigned threads, WorkerPool* pool)
    : head_(&output) {
  if (threads > 1) {
    head_ = &writer_.emplace(output);
    if (compressed) {
      inflate_.emplace(*head_);
      ok_ = inflate_->ok();
      head_ = &inflateFeed_.emplace(*inflate_);
    }
    if (cipher && pool) head_ = &parallelDecrypting_.emplace(*cipher, *head_, keep, *pool, threads);
    else if (cipher) head_ = &parallelDecrypting_.emplace(*cipher, *head_, keep, threads);
    return;
  }
  if (compressed) {
    gunzip_.emplace(*head_);
    ok_ = gunzip_->ok();
    head_ = &*gunzip_;
  }
  if (cipher) head_ = &decrypting_.emplace(*cipher, *head_, keep);
}

bool RestoringSink::Finish() {
  // Every stage is ended in stream order, even after a failure, so that no
  // thread is left writing into a stage that goes.
  bool ok = ok_;
  if (parallelDecrypting_) ok = parallelDecrypting_->Finish() && ok;
  if (decrypting_) ok = decrypting_->Finish() && ok;
  if (inflateFeed_) ok = inflateFeed_->Finish() && ok;
  if (inflate_) ok = inflate_->Finish() && ok;
  if (gunzip_) ok = gunzip_->Finish() && ok;
  if (writer_) ok = writer_->Finish() && ok;
  return ok;
}

}  // namespace ltc
