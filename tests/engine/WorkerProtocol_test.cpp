// The frames between the engine and its worker: whatever way the bytes are split on their way,
// the engine sees the events in order; a stream that cannot be what the worker sent is refused.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/ngspice/WorkerProtocol.h"

namespace {

using namespace quarn;

// Two vectors with the scale at index 0. A step of this plot is four doubles, two for each vector.
PlotStart twoVectorPlot() { return {"Transient Analysis", "tran1", {"time", "out"}, {false, false}, 0}; }

// The kinds of the events with their text, plot name or step values, one string each.
std::vector<std::string> describe(const EventBatch& batch) {
  std::vector<std::string> result;
  for (const SessionEvent& e : batch.events) {
    // What ref means depends on the kind: an index into texts, into plots, or the place in values
    // where a step's numbers begin.
    switch (e.kind) {
      case SessionEvent::Text:
        result.push_back("text " + batch.texts[e.ref]);
        break;
      case SessionEvent::Status:
        result.push_back("status " + batch.texts[e.ref]);
        break;
      case SessionEvent::Plot: {
        const PlotStart& p = batch.plots[e.ref];
        result.push_back("plot " + p.name + " " + p.type + " " + p.vectors[1] + " scale " +
                         std::to_string(p.scaleIndex));
        break;
      }
      case SessionEvent::Step:
        // The second vector's pair starts at ref + 2. std::to_string writes six decimals, so 1e-3
        // reads 0.001000.
        result.push_back("step " + std::to_string(batch.values[e.ref]) + " " + std::to_string(batch.values[e.ref + 2]));
        break;
      case SessionEvent::Loaded:
        result.push_back("loaded");
        break;
      case SessionEvent::Ended:
        result.push_back("ended");
        break;
    }
  }
  return result;
}

TEST(WorkerProtocol, EventsSurviveAnySplitOfTheStream) {
  wire::FrameEncoder out;
  out.text(wire::Frame::Text, "stdout Circuit: x");
  out.bare(wire::Frame::Loaded);
  out.plot(twoVectorPlot());
  const double steps[][4] = {{0, 0, 1, 0}, {1e-3, 0, 2, 0}, {2e-3, 0, 3, 0}};
  for (const auto& step : steps) out.step(step, 4);
  // A status between steps must not make the decoder forget the plot, since the step after it
  // relies on the same width.
  out.text(wire::Frame::Status, "tran: 45.3%");
  out.step(steps[0], 4);
  out.bare(wire::Frame::Ended);
  const std::string& bytes = out.bytes();
  const std::vector<std::string> expected{"text stdout Circuit: x",
                                          "loaded",
                                          "plot Transient Analysis tran1 out scale 0",
                                          "step 0.000000 1.000000",
                                          "step 0.001000 2.000000",
                                          "step 0.002000 3.000000",
                                          "status tran: 45.3%",
                                          "step 0.000000 1.000000",
                                          "ended"};
  // Tries the piece sizes 1 to 20 one by one, then 57, 94 and so on. Size 1 cuts inside every
  // header and payload. Each size starts with a new decoder, and its batch collects the events of
  // all the feeds.
  for (std::size_t piece = 1; piece <= bytes.size(); piece += piece < 20 ? 1 : 37) {
    wire::EventDecoder decoder;
    EventBatch batch;
    for (std::size_t at = 0; at < bytes.size(); at += piece)
      ASSERT_TRUE(decoder.feed(std::string_view(bytes).substr(at, piece), batch)) << piece;
    EXPECT_EQ(describe(batch), expected) << piece;
    // No bytes of a half-read frame may be left over once the last frame is in.
    EXPECT_FALSE(decoder.partial());
  }
}

// Builds a frame by hand, so that it can be one the encoder would not write: four bytes of kind,
// four of payload length, both in the machine's byte order, then the payload.
std::string frame(std::uint32_t kind, std::string_view payload) {
  std::string bytes(8, '\0');
  const auto size = static_cast<std::uint32_t>(payload.size());
  std::memcpy(bytes.data(), &kind, 4);
  std::memcpy(bytes.data() + 4, &size, 4);
  return bytes + std::string(payload);
}

TEST(WorkerProtocol, AStreamThatCannotBeTheWorkersIsRefused) {
  wire::FrameEncoder plot;
  plot.plot(twoVectorPlot());
  const std::string step(4 * sizeof(double), '\0');
  const std::uint32_t huge = wire::kMaxPayload + 1;
  std::string oversized = frame(1, "");
  // Overwrites just the length field. No payload follows, so the decoder has to refuse on the
  // header alone instead of waiting for more bytes.
  std::memcpy(oversized.data() + 4, &huge, 4);
  // A step of the two-vector plot takes 32 bytes; substr(8) leaves 24. The plot cut short skips
  // the encoder's own 8-byte header and gets a new one with the true length 20, so only its
  // content is wrong.
  const std::pair<const char*, std::string> cases[] = {
      {"unknown kind", frame(99, "")},
      {"steps before any plot", frame(4, step)},
      {"a step of the wrong width", plot.bytes() + frame(4, step.substr(8))},
      {"a length beyond any frame", oversized},
      {"a plot cut short", frame(3, plot.bytes().substr(8, 20))},
      {"an end with a payload", frame(6, "x")},
      {"a command of the engine's", frame(17, "")},
  };
  for (const auto& [what, bytes] : cases) {
    wire::EventDecoder decoder;
    EventBatch batch;
    EXPECT_FALSE(decoder.feed(bytes, batch)) << what;
  }
}

TEST(WorkerProtocol, TheCircuitArrivesLineByLine) {
  const std::vector<std::string> lines{"title", "", "R1 a 0 1k", ".end"};
  wire::FrameEncoder out;
  out.circuit(lines);
  std::vector<std::string> read;
  // decodeCircuit takes the payload alone, hence the 8 header bytes are skipped. The empty line
  // has to survive as an element of its own.
  ASSERT_TRUE(wire::decodeCircuit(std::string_view(out.bytes()).substr(8), read));
  EXPECT_EQ(read, lines);
  EXPECT_FALSE(wire::decodeCircuit(std::string_view(out.bytes()).substr(8, 12), read));
}

}  // namespace
