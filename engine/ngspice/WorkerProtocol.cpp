/*
 * Packs messages into a flat byte buffer and turns a received byte stream back into events.
 * FrameEncoder writes a header with an empty length, appends the payload, then fills the length
 * in. EventDecoder cuts the stream into whole frames, keeps an unfinished tail between calls, and
 * appends to an EventBatch whose events hold indexes into its other lists. Order matters: a Plot
 * frame sets how many doubles make one step, and the Steps frames after it are cut by that number.
 */
#include "WorkerProtocol.h"

#include <algorithm>
#include <cstring>

namespace quarn {

// Events refer to the other lists by index, so all four are emptied together.
void EventBatch::clear() {
  events.clear();
  texts.clear();
  plots.clear();
  values.clear();
}

namespace wire {
namespace {

// Reads a payload from the front, refusing to read past its end.
class PayloadReader {
 public:
  explicit PayloadReader(std::string_view payload) : rest_(payload) {}

  bool u32(std::uint32_t& value) {
    // Copying with memcpy matters because a number may start at any byte of the payload, aligned
    // or not.
    if (rest_.size() < sizeof value) return false;
    std::memcpy(&value, rest_.data(), sizeof value);
    rest_.remove_prefix(sizeof value);
    return true;
  }
  bool flag(bool& value) {
    if (rest_.empty()) return false;
    value = rest_.front() != 0;
    rest_.remove_prefix(1);
    return true;
  }
  bool text(std::string& value) {
    std::uint32_t size = 0;
    // The length is checked against what is left before any bytes are taken, so a false length
    // cannot reach past the payload.
    if (!u32(size) || size > rest_.size()) return false;
    value.assign(rest_.data(), size);
    rest_.remove_prefix(size);
    return true;
  }
  bool done() const { return rest_.empty(); }
  std::size_t left() const { return rest_.size(); }

 private:
  std::string_view rest_;
};

bool decodePlot(std::string_view payload, PlotStart& plot) {
  PayloadReader reader(payload);
  std::uint32_t count = 0;
  if (!reader.text(plot.name) || !reader.text(plot.type) || !reader.u32(count)) return false;
  // Each vector takes at least its name's length and two flags.
  if (count > reader.left() / 6) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string name;
    bool complex = false, scale = false;
    if (!reader.text(name) || !reader.flag(complex) || !reader.flag(scale)) return false;
    plot.vectors.push_back(std::move(name));
    plot.complex.push_back(complex);
    // Only the first vector flagged as scale is recorded, as long as scaleIndex starts out
    // negative; later flags are read but change nothing.
    if (scale && plot.scaleIndex < 0) plot.scaleIndex = static_cast<int>(i);
  }
  // Bytes left over after the last vector make the whole frame malformed.
  return reader.done();
}

bool addText(SessionEvent::Kind kind, std::string_view payload, EventBatch& out) {
  // The index is taken before the text is added, so it is the position the new text will get.
  // Swapping the two lines would point one past it.
  out.events.push_back({kind, out.texts.size()});
  out.texts.emplace_back(payload);
  return true;
}

// An event that carries nothing but the moment it happened.
bool addMark(SessionEvent::Kind kind, std::string_view payload, EventBatch& out) {
  if (!payload.empty()) return false;
  out.events.push_back({kind, 0});
  return true;
}

}  // namespace

void FrameEncoder::begin(Frame kind) {
  // Any new frame ends the sharing of a Steps frame; step() sets the flag again after its own
  // begin().
  stepsOpen_ = false;
  open_ = buffer_.size();
  appendU32(static_cast<std::uint32_t>(kind));
  // Placeholder for the payload length, which end() overwrites.
  appendU32(0);
}

void FrameEncoder::end() {
  // The length is always recomputed from open_, so end() may be called repeatedly on a frame that
  // keeps growing, as step() does.
  const auto size = static_cast<std::uint32_t>(buffer_.size() - open_ - kHeaderSize);
  std::memcpy(buffer_.data() + open_ + sizeof(std::uint32_t), &size, sizeof size);
  whole_ = buffer_.size();
}

void FrameEncoder::appendU32(std::uint32_t value) {
  buffer_.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void FrameEncoder::appendText(std::string_view text) {
  appendU32(static_cast<std::uint32_t>(text.size()));
  buffer_.append(text);
}

void FrameEncoder::text(Frame kind, std::string_view text) {
  begin(kind);
  buffer_.append(text);
  end();
}

void FrameEncoder::plot(const PlotStart& plot) {
  begin(Frame::Plot);
  appendText(plot.name);
  appendText(plot.type);
  appendU32(static_cast<std::uint32_t>(plot.vectors.size()));
  for (std::size_t i = 0; i < plot.vectors.size(); ++i) {
    appendText(plot.vectors[i]);
    // Needs one complex entry for each vector. The flag order, complex then scale, must match
    // decodePlot.
    buffer_ += plot.complex[i] ? '\1' : '\0';
    buffer_ += static_cast<int>(i) == plot.scaleIndex ? '\1' : '\0';
  }
  end();
}

void FrameEncoder::step(const double* values, std::size_t count) {
  if (!stepsOpen_) {
    begin(Frame::Steps);
    stepsOpen_ = true;
  }
  // The count is in doubles, two for each vector. With two vectors a step is 4 doubles or 32
  // bytes, so two steps in a row give one frame with a 64-byte payload.
  buffer_.append(reinterpret_cast<const char*>(values), count * sizeof(double));
  end();
}

void FrameEncoder::bare(Frame kind) {
  begin(kind);
  end();
}

void FrameEncoder::circuit(const std::vector<std::string>& lines) {
  begin(Frame::Circuit);
  appendU32(static_cast<std::uint32_t>(lines.size()));
  for (const std::string& line : lines) appendText(line);
  end();
}

void FrameEncoder::clear() {
  buffer_.clear();
  whole_ = 0;
  // Without this the next step would append bare numbers to an empty buffer with no header in
  // front.
  stepsOpen_ = false;
}

bool EventDecoder::feed(std::string_view bytes, EventBatch& out) {
  // A frame begun by an earlier read is completed first (its header, then its payload); the
  // whole frames after it are decoded where they arrived, and only a frame cut off at the end
  // is kept for the next read.
  while (!rest_.empty() && !bytes.empty()) {
    // If an 18-byte frame arrives as 5 bytes and then 20, the second call takes 3 to finish the
    // header, then 10 for the payload, and leaves 7 for the code below.
    const std::size_t taken = std::min(bytes.size(), missingBytes());
    rest_.append(bytes.substr(0, taken));
    bytes.remove_prefix(taken);
    std::string_view waiting = rest_;
    if (!decodeWholeFrames(waiting, out)) return false;
    if (waiting.empty()) rest_.clear();
  }
  // The input ran out before the waiting frame was whole; going on would overwrite it with the
  // empty remainder.
  if (!rest_.empty()) return true;
  if (!decodeWholeFrames(bytes, out)) return false;
  rest_.assign(bytes);
  return true;
}

std::size_t EventDecoder::missingBytes() const {
  if (rest_.size() < kHeaderSize) return kHeaderSize - rest_.size();
  std::uint32_t size = 0;
  std::memcpy(&size, rest_.data() + sizeof(std::uint32_t), sizeof size);
  // The length is already known to be within kMaxPayload here, since decodeWholeFrames checks it
  // as soon as the header is complete.
  return kHeaderSize + size - rest_.size();
}

bool EventDecoder::decodeWholeFrames(std::string_view& bytes, EventBatch& out) {
  while (bytes.size() >= kHeaderSize) {
    std::uint32_t kind = 0, size = 0;
    std::memcpy(&kind, bytes.data(), sizeof kind);
    std::memcpy(&size, bytes.data() + sizeof kind, sizeof size);
    if (size > kMaxPayload) return false;
    if (bytes.size() - kHeaderSize < size) break;
    if (!decode(kind, bytes.substr(kHeaderSize, size), out)) return false;
    bytes.remove_prefix(kHeaderSize + size);
  }
  return true;
}

bool EventDecoder::decode(std::uint32_t kind, std::string_view payload, EventBatch& out) {
  switch (static_cast<Frame>(kind)) {
    case Frame::Text:
      return addText(SessionEvent::Text, payload, out);
    case Frame::Status:
      return addText(SessionEvent::Status, payload, out);
    case Frame::Plot: {
      // Decoded into a local first, so a malformed plot adds nothing to the batch.
      PlotStart plot;
      if (!decodePlot(payload, plot)) return false;
      // Every vector takes a real and an imaginary double in a step, even when it is not flagged
      // complex.
      stride_ = 2 * plot.vectors.size();
      out.events.push_back({SessionEvent::Plot, out.plots.size()});
      out.plots.push_back(std::move(plot));
      return true;
    }
    case Frame::Steps: {
      const std::size_t stepBytes = stride_ * sizeof(double);
      // A zero step size means no plot has come yet or it had no vectors; testing it first also
      // keeps the remainder from dividing by zero.
      if (stepBytes == 0 || payload.empty() || payload.size() % stepBytes != 0) return false;
      const std::size_t offset = out.values.size();
      out.values.resize(offset + payload.size() / sizeof(double));
      std::memcpy(out.values.data() + offset, payload.data(), payload.size());
      // Each event holds the index of its step's first double. With a stride of 4, eight doubles
      // added to an empty batch give events at 0 and 4.
      for (std::size_t step = offset; step < out.values.size(); step += stride_)
        out.events.push_back({SessionEvent::Step, step});
      return true;
    }
    case Frame::Loaded:
      return addMark(SessionEvent::Loaded, payload, out);
    case Frame::Ended:
      return addMark(SessionEvent::Ended, payload, out);
    default:
      // Kinds meant for the other direction, such as Circuit or Run, count as corrupt here too.
      return false;
  }
}

bool decodeCircuit(std::string_view payload, std::vector<std::string>& lines) {
  PayloadReader reader(payload);
  std::uint32_t count = 0;
  // Each line needs at least its 4-byte length, so this bounds the count before that many strings
  // are allocated. On a later failure the lines may be partly filled.
  if (!reader.u32(count) || count > reader.left() / sizeof count) return false;
  lines.assign(count, {});
  for (std::string& line : lines)
    if (!reader.text(line)) return false;
  return reader.done();
}

}  // namespace wire
}  // namespace quarn
