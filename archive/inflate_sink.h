#pragma once
// The fastest inflater at hand as a stream stage: ISA-L's isal_inflate where
// the build has it, zlib's inflate (GunzipSink) otherwise. It accepts and
// refuses exactly what GunzipSink does.
#include <cstdint>
#include <memory>

#include "archive/byte_sink.h"

namespace ltc {

class InflateSink : public ByteSink {
 public:
  explicit InflateSink(ByteSink& next);
  ~InflateSink() override;
  InflateSink(const InflateSink&) = delete;
  InflateSink& operator=(const InflateSink&) = delete;

  bool ok() const;
  // As GunzipSink::Write: later members are restored, other bytes after a
  // member are ignored, damaged data or a wrong check value fails.
  bool Write(const std::uint8_t* data, std::size_t size) override;
  // True when the stream ended cleanly: at least one whole member, none cut short.
  bool Finish() const;

 private:
  struct Engine;
  std::unique_ptr<Engine> engine_;
};

}  // namespace ltc
