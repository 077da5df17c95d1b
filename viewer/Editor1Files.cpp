// The data window's documents, its spool file and the streaming steps it takes for a
// simulator.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QLabel>
#include <cerrno>
#include <cfenv>
#include <cmath>
#include <filesystem>
#include <utility>

#include "Editor1.h"
#include "FileIO.h"
#include "Panel1.h"
#include "framework/DAVClientMessageBox.h"
#include "framework/RT_API.h"
#include "framework/VFSAPI.h"
#include "framework/controls/XPTabs2.h"
#include "platform/EventLoop.h"
#include "platform/Text.h"

namespace korvel {

namespace {

// The user's own folder under the temporary folder, made on first use with mode 0700; empty
// when the name is taken by anything but such a folder of this user.
std::string PrivateTemporaryFolder() {
  std::error_code ec;
  const std::filesystem::path temporary = std::filesystem::temp_directory_path(ec);
  if (ec) return {};
  const std::string folder = (temporary / ("korvel-" + std::to_string(::getuid()))).string();
  // EEXIST is no failure here, since the folder is normally left from an earlier call; the checks
  // below then decide whether what bears the name may be used.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
  struct stat status {};
  // lstat looks at the name itself, so a symbolic link fails S_ISDIR even when it leads to a
  // folder. The owner test turns down a folder that another user made first.
  if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid()) return {};
  // The mask picks the group and other bits: 0755 & 077 leaves 055, so the mode is set back to
  // 0700, while 0700 leaves 0 and needs no chmod.
  if ((status.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) return {};
  return folder + "/";
}

// A symbolic link does not count as a regular file here, whatever it points to.
bool IsRegularFile(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

// ---- Documents -------------------------------------------------------------------------------

void TSimDataWindow::ResetState() {
  // ActiveChart only points into Charts and does not own. LoadDocument therefore calls this before
  // FreeCharts, so that no pointer to a freed chart stays behind.
  ActiveChart = nullptr;
  DragState = TDragState::None;
  HoverZone = THoverZone::Nothing;
  DragCursorIndex = 0;
  if (!Panel) return;
  for (QLabel* label : {Panel->CursorAYLabel, Panel->CursorBYLabel, Panel->XDeltaLabel, Panel->YDeltaLabel})
    label->clear();
  Panel->DeltaComboBox->setCurrentIndex(0);
}

// Returns true only when a document was taken in, possibly with damage. For a path that does not
// exist the charts stay as they are, but the window still takes the new name and counts as
// unmodified.
bool TSimDataWindow::LoadDocument(const std::string& path) {
  std::feclearexcept(FE_ALL_EXCEPT);
  bool result = false;
  DocumentFileName = path;
  if (rt::HostFileExists(path)) {
    ResetState();
    // A document read again replaces what the window held.
    FreeCharts();
    TabSet1->Tabs().Clear();
    std::int32_t active = 0;
    TReadDamage damage;
    bool read = false;
    try {
      read = ReadDocumentFile(path, *this, active, damage);
    } catch (const std::exception& error) {
      damage.Add(error.what());
      read = true;  // what was read before the failure stays
    }
    // Damage without a successful read means the file is no document at all; damage with one lists
    // what was lost while the rest is kept and shown.
    if (!read && damage.Any())
      rt::ShowError("The file " + path + " is not a Korvel document file.");
    else if (damage.Any())
      rt::ShowError(damage.Text(path));
    if (read) {
      RebuildTabs();
      FitAllCharts();
      // Off only while the tab is chosen below; the single InvalidateChart after it asks for the
      // picture.
      TabChangeRedraws = false;
      if (Charts.empty()) {
        TabSet1->SetTabIndex(-1);
      } else {
        ActiveChart = Charts.front().get();
        // The stored index may not fit the charts that were read: with three charts, 5 becomes 2
        // and -1 becomes 0.
        active = std::clamp(active, 0, static_cast<std::int32_t>(Charts.size()) - 1);
        // When the control already stands on the wanted tab, setting the index would change
        // nothing, so the active chart and the scroll range are set directly. Otherwise that is
        // left to the tab change.
        if (TabSet1->TabIndex() == active) {
          ActiveChart = Charts[static_cast<std::size_t>(active)].get();
          UpdateHScrollRange();
        } else {
          TabSet1->SetTabIndex(active);
        }
      }
      TabChangeRedraws = true;
      InvalidateChart();
      result = true;
    }
  }
  RefreshPanel();
  Modified = false;
  return result;
}

// Returns true only when a file was written. A window without charts writes nothing and answers
// false, yet counts as unmodified.
bool TSimDataWindow::SaveDocument(const std::string& path) {
  DocumentFileName = path;
  if (Charts.empty()) {
    Modified = false;
    return false;
  }
  if (!WriteDocumentFile(path, *this)) {
    // The changes are not on disk: the document stays modified.
    rt::ShowError("The document could not be saved to " + path + ".");
    return false;
  }
  Modified = false;
  return true;
}

// The window's own name comes first, then that of the current view's document. Each link of that
// chain may be null, and the answer is then an empty string.
std::string TSimDataWindow::GetDocumentFileName() const {
  if (!DocumentFileName.empty()) return DocumentFileName;
  auto view = halvane::queryInterface<rt::IServerDocumentView>(rt::GetCurrentView().get());
  auto document = view ? view->GetOwnerDocument() : nullptr;
  const char* name = document ? document->GetFileName() : nullptr;
  return name ? name : "";
}

// ---- Spool file ------------------------------------------------------------------------------

std::string TSimDataWindow::SpoolFilePath() const {
  const std::string folder = PrivateTemporaryFolder();
  if (folder.empty()) return {};
  return folder + rt::VFS_ExtractFileName(GetDocumentFileName()) + ".stp";
}

void TSimDataWindow::SaveSetupSpool() {
  const std::string path = SpoolFilePath();
  if (path.empty()) return;
  // Only one written path is remembered. When the document's name has changed since the last
  // spool, the old file must go first, or nothing would delete it later.
  if (!SpoolPathWritten.empty() && SpoolPathWritten != path) DeleteSetupSpool();
  SpoolWritten = WriteSetupSpool(path, *this);
  // Remembered even when the write failed, as long as a file is there, so that DeleteSetupSpool
  // also removes a partly written one. SpoolWritten alone tells UpdateChart whether the contents
  // may be used.
  if (IsRegularFile(path)) SpoolPathWritten = path;
}

void TSimDataWindow::DeleteSetupSpool() {
  if (!SpoolPathWritten.empty()) ::unlink(SpoolPathWritten.c_str());
  SpoolPathWritten.clear();
  SpoolWritten = false;
}

// ---- Streaming -------------------------------------------------------------------------------

void TSimDataWindow::PumpMessages(std::int64_t nowMs) {
  constexpr std::int64_t kPumpIntervalMs = 100;
  // With the last pump at 1000 ms, a call at 1100 returns and one at 1101 pumps. This keeps a fast
  // stream from spending its time on events.
  if (nowMs - LastPumpTime <= kPumpIntervalMs) return;
  halvane::platform::processPendingEvents();
  LastPumpTime = nowMs;
}

void TSimDataWindow::RecalculateAllExpressions() {
  NeedsFullRedraw = true;
  for (const auto& chart : Charts) chart->RecalculateExpressionWaves();
}

namespace {

// The bounds may come in either order and both count as inside.
bool Between(float value, float bound1, float bound2) {
  return std::min(bound1, bound2) <= value && value <= std::max(bound1, bound2);
}

// Whether the new point continues the straight run of the wave's last two points, so that
// it can take the last point's place; a slanted run adds its slope error to the wave's.
bool MergesIntoLastPoint(TSourceWave& wave, float x, float y) {
  const std::int32_t n = wave.Points.Count();
  // At least three points must be stored, and the slope errors gathered by earlier merges must
  // still be below 0.001; otherwise the point is added as a new one.
  if (std::fabs(wave.MergeDeviation) >= 0.001 || wave.IsXComplex() || wave.IsYComplex() || n <= 2) return false;
  const float* p = std::as_const(wave.Points)[n - 2];
  const float* l = std::as_const(wave.Points)[n - 1];
  const float px = wave.GetX(p), py = wave.GetY(p), lx = wave.GetX(l), ly = wave.GetY(l);
  // The last point must lie between its neighbours, or it is a turning point. At one Y, X values
  // 1, 2, 3 let the 2 go, but 1, 3, 2 must keep the 3.
  if (ly == py && y == py && Between(lx, px, x)) return true;
  if (lx == px && x == px && Between(ly, py, y)) return true;
  // Both differences are divisors below, so neither may be zero.
  if (x == px || y == py) return false;
  // Compares how far along the way from p to the new point the last point lies in X and in Y. From
  // (0,0) to (2,4), a last point (1,2) gives 0.5 - 0.5 = 0 and merges; (1,2.1) gives -0.025 and
  // stays.
  const double r = (static_cast<double>(lx) - px) / (static_cast<double>(x) - px) -
                   (static_cast<double>(ly) - py) / (static_cast<double>(y) - py);
  if (std::fabs(r) >= 0.0001 || !(Between(lx, px, x) || Between(ly, py, y))) return false;
  wave.MergeDeviation += r;
  return true;
}

}  // namespace

void TSimDataWindow::AddStreamedPoint(TWaveChart& chart, TSourceWave& wave, double xReal, double xImag, double yReal,
                                      double yImag) {
  const float x = NarrowToSingle(xReal), y = NarrowToSingle(yReal);
  const bool merge = MergesIntoLastPoint(wave, x, y);
  // -1e20 marks a chart that has had no point yet; its first X then does not count as a step that
  // was completed.
  if (chart.LastStreamedX == -1e20) chart.LastStreamedX = xReal;
  if (xReal != chart.LastStreamedX) {
    // A new step (its pump made by the caller): the previous step's points are complete for
    // every wave.
    if (&chart == ActiveChart && wave.Points.Count() > 0) {
      if (!chart.ScreenCanvas) chart.ScreenCanvas = [this] { return &FormCanvas(); };
      chart.BufferCanvas = &BackBitmap.canvas();
      // This must run before the new point is stored: the wave's last point, at Count() - 1, still
      // belongs to the finished step.
      chart.ExtendExpressionWaves(wave.Points.Count() - 1);
    }
    chart.LastStreamedX = xReal;
  }
  if (merge) {
    // The last point moves to the new place and the count stays the same, so a long straight run
    // costs no further points.
    float* last = wave.Points[wave.Points.Count() - 1];
    wave.SetX(last, x);
    wave.SetY(last, y);
    return;
  }
  wave.AddPoint(xReal, xImag, yReal, yImag);
  // A stored point starts a new run with its full allowance for slope error.
  wave.MergeDeviation = 0;
}

void TSimDataWindow::FlushWindow(bool restore) {
  if (Charts.empty()) return;
  RestoreSetups = restore;
  // The spool is written from the charts, so it has to come before FreeCharts. UpdateChart later
  // reads it back when `restore` was given.
  SaveSetupSpool();
  FreeCharts();
  TabSet1->Tabs().Clear();
  TabSet1->SetTabIndex(-1);
  Modified = true;
}

void TSimDataWindow::UpdateChart(TWaveChart& chart) {
  // Only the first call for a chart goes on; the later ones just count up.
  if (chart.UpdateCount++ > 0) return;
  if (RestoreSetups) {
    std::int32_t unused = 0;
    // The spool holds the setups as they were at the flush. When it could not be written, those in
    // the document file are used instead.
    if (SpoolWritten)
      ApplyChartSetups(SpoolPathWritten, *this, unused, false, &chart);
    else
      ApplyChartSetups(GetDocumentFileName(), *this, unused, true, &chart);
    if (chart.UseXDefaults)
      chart.FitX();
    else if (chart.DataXRangeSet)
      chart.FitXRange();
    if (&chart == ActiveChart) UpdateHScrollRange();
  }
  if (&chart == ActiveChart) {
    NeedsFullRedraw = true;
    FullRedraw();
  }
  RefreshPanel();
}

}  // namespace korvel
