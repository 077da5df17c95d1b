#pragma once
// The messages between the engine and its worker program: a frame is its kind and the length
// of its payload (32 bits each, native byte order: both ends run on one machine) followed by
// the payload. The worker sends what ngspice reports; the engine sends the circuit and commands.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "EngineEvents.h"

namespace quarn::wire {

enum class Frame : std::uint32_t {
  // From the worker.
  Text = 1,  // a line of ngspice's output, "stdout ..." or "stderr ..."
  Status,    // "tran: 45.3%"
  Plot,      // name, type, vector count, then each vector's name, complex flag and scale flag
  Steps,     // one or more steps of the current plot
  Loaded,
  Ended,
  // From the engine.
  Circuit = 16,  // line count, then the lines
  Run,
  Halt,
  Quit,
};

constexpr std::size_t kHeaderSize = 8;
// Far above any real frame; a larger length means the stream is garbage.
constexpr std::uint32_t kMaxPayload = std::uint32_t{64} << 20;

// The worker's exit status when ngspice refuses to start; other exits mean it went wrong.
constexpr int kWorkerLibraryUnusable = 2;

// Appends frames to a byte buffer. Consecutive steps of one plot share one frame.
class FrameEncoder {
 public:
  void text(Frame kind, std::string_view text);
  void plot(const PlotStart& plot);
  // The real and imaginary part of each vector of the current plot.
  void step(const double* values, std::size_t count);
  // A frame without payload.
  void bare(Frame kind);
  void circuit(const std::vector<std::string>& lines);

  const std::string& bytes() const { return buffer_; }
  // How many of the bytes make whole frames: all of them, except while a frame is written.
  std::size_t wholeFrames() const { return whole_; }
  void clear();

 private:
  void begin(Frame kind);
  void end();
  void appendU32(std::uint32_t value);
  void appendText(std::string_view text);

  std::string buffer_;
  std::size_t open_ = 0;  // where the header of the frame being written starts
  std::size_t whole_ = 0;
  bool stepsOpen_ = false;
};

// Turns the worker's bytes into events. Bytes may arrive split anywhere; a frame is decoded
// once it is whole.
class EventDecoder {
 public:
  // Appends the events of every whole frame, counting the bytes left over from before, to
  // `out`. False when the stream is corrupt: nothing after that point can be trusted.
  bool feed(std::string_view bytes, EventBatch& out);
  // Part of a frame waits for the rest of it.
  bool partial() const { return !rest_.empty(); }

 private:
  bool decode(std::uint32_t kind, std::string_view payload, EventBatch& out);
  // Decodes the whole frames at the start of `bytes` and leaves what follows them there;
  // false when the stream is corrupt.
  bool decodeWholeFrames(std::string_view& bytes, EventBatch& out);
  // How many more bytes the frame waiting in rest_ needs: its header first, then its payload.
  std::size_t missingBytes() const;

  std::string rest_;
  std::size_t stride_ = 0;  // doubles per step of the current plot
};

// The lines of a Circuit frame's payload; false when it is malformed.
bool decodeCircuit(std::string_view payload, std::vector<std::string>& lines);

}  // namespace quarn::wire
