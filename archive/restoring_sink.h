#pragma once
// The stages that turn a record's stored bytes back into the attachment:
// decryption, then inflation, into the output. On one thread the
// single-thread stages; on several, decryption on worker threads ahead of the
// fast inflater's thread, and the output written behind it on its own thread.
#include <cstdint>
#include <optional>

#include "archive/blowfish.h"
#include "archive/byte_sink.h"
#include "archive/cipher_stream.h"
#include "archive/gzip_stream.h"
#include "archive/inflate_sink.h"
#include "archive/parallel_decrypting_sink.h"
#include "archive/threaded_sink.h"
#include "archive/worker_pool.h"

namespace ltc {

class RestoringSink : public ByteSink {
 public:
  // |compressed|: the bytes are a gzip stream; |cipher| (may be null): they
  // are enciphered, and at most |keep| deciphered bytes count (all when 0). On
  // several threads the decryption runs on |pool| when given, else on a pool of its own.
  RestoringSink(ByteSink& output, bool compressed, const CBlowfish* cipher, std::uint32_t keep, unsigned threads,
                WorkerPool* pool = nullptr);
  RestoringSink(const RestoringSink&) = delete;
  RestoringSink& operator=(const RestoringSink&) = delete;

  bool ok() const { return ok_; }
  bool Write(const std::uint8_t* data, std::size_t size) override { return head_->Write(data, size); }
  std::span<std::uint8_t> Room() override { return head_->Room(); }
  bool Wrote(std::size_t size) override { return head_->Wrote(size); }
  // Ends every stage; true when the whole record came out right (for a gzip
  // stream: complete, with matching check value and length).
  bool Finish();
  // After Finish: false when the inflater met damaged data or its output was refused.
  bool inflaterOk() const { return inflate_ ? inflate_->ok() : !gunzip_ || gunzip_->ok(); }

 private:
  // Declared from the output up: each stage is destroyed before the one it feeds.
  std::optional<ThreadedSink> writer_;
  std::optional<GunzipSink> gunzip_;
  std::optional<InflateSink> inflate_;
  std::optional<ThreadedSink> inflateFeed_;
  std::optional<DecryptingSink> decrypting_;
  std::optional<ParallelDecryptingSink> parallelDecrypting_;
  ByteSink* head_;
  bool ok_ = true;
};

}  // namespace ltc
