// The memory viewer's search: the options dialog, the priorities a search
// runs at, and the frame of each variant over the viewed process (progress
// window, the viewer disabled, hits into the watch list, the elapsed time).
#include <memory>
#include <optional>
#include <string>

#include "base/convert.h"
#include "memory/UDump.h"
#include "platform/locale.h"
#include "platform/process.h"
#include "platform/process_memory_source.h"
#include "search/UProgress.h"
#include "search/USearch.h"
#include "search/progress_figures.h"
#include "search/scanner.h"
#include "ui/message_gate.h"

namespace ts::memory {

using namespace ts::ui;
using search::fmProgress;
using search::ProgressLayout;

namespace {

// The progress window shows the latest figures at most this often: under
// Wine painting it costs about a millisecond, more than reading and scanning
// a page, and candidates can come at every byte.
constexpr ULONGLONG kProgressShowMs = 50;
// Rows added to the watch list while its redraw is held cost nothing; each
// one added with it on, and each hold and release, cost tens of
// milliseconds under Wine. Hits are held and shown this often.
constexpr ULONGLONG kListShowMs = 250;
constexpr unsigned kCandidatesPerClock = 256;

// Paints what waits to be painted in the window and its children now.
void PaintNow(HWND h) {
  if (h) ::RedrawWindow(h, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// Our process and thread run at the priorities of the options while this
// lives, and at normal priority afterwards however the search ended.
class SearchPriority {
 public:
  explicit SearchPriority(const SearchOptions& options) {
    platform::SetPriorityClass(platform::GetCurrentProcess(), PriorityClassOf(options.BasePriority));
    platform::SetThreadPriority(platform::GetCurrentThread(), ThreadPriorityOf(options.DeltaPriority));
  }
  ~SearchPriority() {
    platform::SetPriorityClass(platform::GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
    platform::SetThreadPriority(platform::GetCurrentThread(), THREAD_PRIORITY_NORMAL);
  }
  SearchPriority(const SearchPriority&) = delete;
  SearchPriority& operator=(const SearchPriority&) = delete;
};

ProgressLayout LayoutOf(const SearchOptions& options) {
  if (options.variant == SearchVariant::SuperFast) return ProgressLayout::Fast;
  return options.request.ShowDetails ? ProgressLayout::Detailed : ProgressLayout::Compact;
}

// The viewer's side of one walk. Made: hourglass, the progress window in
// the variant's layout, the viewer disabled. Destroyed, also when the walk
// throws: the gauge full, the progress window's end (plain and optimizing:
// "Close"; super fast: closed), the viewer enabled, its count, the cursor.
class ViewerSearchFrame : public SearchFrame {
 public:
  ViewerSearchFrame(TfmDumpMem& viewer, const SearchOptions& options)
      : viewer_(viewer),
        fast_(options.variant == SearchVariant::SuperFast),
        details_(options.request.ShowDetails && !fast_),
        separator_(platform::SystemDecimalSeparator()) {
    fmProgress->Prepare(LayoutOf(options), true, "Searching...");
    ::EnableWindow(viewer_.Handle(), FALSE);
  }

  ~ViewerSearchFrame() override {
    ShowHeldRows();
    ShowProgress();
    fmProgress->SetGauge(100);
    PaintNow(fmProgress->Handle());
    fmProgress->btStopClick(fmProgress->btStop);
    if (fast_) {
      fmProgress->btStop->SetEnabled(true);
      fmProgress->Close();
    }
    ::EnableWindow(viewer_.Handle(), TRUE);
    if (!fast_) viewer_.UpdateCount();
  }
  ViewerSearchFrame(const ViewerSearchFrame&) = delete;
  ViewerSearchFrame& operator=(const ViewerSearchFrame&) = delete;

  void PumpMessages() override { gate_.Poll(); }

  void ResetProgressLabels(uint64_t start) override {
    fmProgress->SetGauge(0);
    fmProgress->ShowLabels(ResetLabels(start, kEditionAddress));
  }

  void ShowSearchProgress(uint64_t address, uint64_t start, uint64_t finish, const RegionInfo& region,
                          uint32_t hits) override {
    chunk_ = Chunk{address, start, finish, region, hits};
    candidate_.reset();
    if (Due()) ShowProgress();
    if (listHeld_ && ::GetTickCount64() >= nextListShow_) ShowHeldRows();
  }

  void ShowCandidate(uint64_t address, uint64_t progressStart, uint32_t hits, uint64_t offset) override {
    candidate_ = Candidate{address, progressStart, hits, offset};
    // Candidates can come at every byte: the clock is read every so many.
    if (--candidateCountdown_ != 0) return;
    candidateCountdown_ = kCandidatesPerClock;
    if (Due()) ShowProgress();
  }

  void ShowFastProgress(uint64_t address, uint64_t start, uint64_t finish) override {
    chunk_ = Chunk{address, start, finish, {}, 0};
    if (Due()) ShowProgress();
  }

  void AddWatch(uint64_t address, bool isString, const std::string& oldValue) override {
    if (!listHeld_) {
      viewer_.LV->BeginUpdate();
      listHeld_ = true;
    }
    viewer_.AddWatch(address, isString, oldValue, "");
    if (::GetTickCount64() >= nextListShow_) ShowHeldRows();
  }

 private:
  struct Chunk {
    uint64_t address, start, finish;
    RegionInfo region;
    uint32_t hits;
  };
  struct Candidate {
    uint64_t address, progressStart;
    uint32_t hits;
    uint64_t offset;
  };

  bool Due() {
    const ULONGLONG now = ::GetTickCount64();
    if (now < nextProgressShow_) return false;
    nextProgressShow_ = now + kProgressShowMs;
    return true;
  }
  // The latest figures not shown yet: the chunk's gauge and labels, then
  // the candidate's labels.
  void ShowProgress() {
    if (!chunk_ && !candidate_) return;
    if (chunk_) {
      fmProgress->SetGauge(GaugePercent(chunk_->address, chunk_->start, chunk_->finish, kEditionAddress));
      if (details_)
        fmProgress->ShowLabels(ChunkLabels(chunk_->address, chunk_->start, chunk_->region, viewer_.FModules,
                                           chunk_->hits, kEditionAddress, separator_));
    }
    if (candidate_ && details_)
      fmProgress->ShowCandidateLabels(CandidateLabels(candidate_->address, candidate_->progressStart,
                                                      candidate_->hits, candidate_->offset, kEditionAddress,
                                                      separator_));
    chunk_.reset();
    candidate_.reset();
    PaintNow(fmProgress->Handle());
  }
  // The watch list's redraw on again and the rows added so far painted.
  void ShowHeldRows() {
    if (!listHeld_) return;
    listHeld_ = false;
    viewer_.LV->EndUpdate();
    PaintNow(viewer_.LV->Handle());
    nextListShow_ = ::GetTickCount64() + kListShowMs;
  }

  TfmDumpMem& viewer_;
  bool fast_, details_;
  char separator_;
  TWaitCursor wait_;
  // The clock is read every 256 polls: polls come at least every 4096
  // bytes and at every candidate, and reading it costs tens of nanoseconds.
  TMessageGate gate_{8, 256};
  std::optional<Chunk> chunk_;
  std::optional<Candidate> candidate_;
  unsigned candidateCountdown_ = 1;
  ULONGLONG nextProgressShow_ = 0;
  bool listHeld_ = false;
  ULONGLONG nextListShow_ = 0;
};

// One variant over the viewed process, in its frame; "Time is: " and the
// super fast results question afterwards.
void SearchViewedProcess(TfmDumpMem& viewer, const SearchOptions& options) {
  ULONGLONG start = 0;
  {
    const std::unique_ptr<MemorySource> source = platform::ProcessMemorySource::Open(viewer.FIdentity);
    if (!source) {
      Application->MessageBox("Process closed", "Warning", MB_OK | MB_ICONWARNING);
      return;
    }
    ViewerSearchFrame frame(viewer, options);
    SearchEnvironment env;
    env.modules = &viewer.FModules;
    env.pageSize = viewer.FPageSize;
    env.upper = &SystemUpper();
    env.protects = &options.protects;
    start = ::GetTickCount64();
    switch (options.variant) {
      case SearchVariant::Plain:
        SearchPlain(*source, options.request, env, frame);
        break;
      case SearchVariant::Optimized:
        SearchOptimized(*source, options.request, env, frame);
        break;
      case SearchVariant::SuperFast:
        SearchSuperFast(*source, options.request, env, frame, viewer.FFound);
        break;
    }
  }
  const ULONGLONG elapsed = ::GetTickCount64() - start;
  if (options.ShowTime)
    Application->MessageBox("Time is: " + platform::LongTimeText(elapsed), "Info", MB_OK | MB_ICONINFORMATION);
  if (options.variant == SearchVariant::SuperFast) viewer.AskInsertFound();
}

}  // namespace

void TfmDumpMem::btSearchClick(TObject*) {
  if (FoundInUse()) return;
  if (FPage.HasEdits() && !ApplyChanges(true)) return;
  search::fmSearch->edStartAddr->SetMaxLength(cbStart->MaxLength());
  search::fmSearch->SetFormStyle(FormStyle());
  if (search::fmSearch->ShowModal() != mrOk) return;
  RunSearch(search::fmSearch->Options());
}

void TfmDumpMem::RunSearch(const SearchOptions& options) {
  if (FoundInUse()) return;
  try {
    const SearchPriority priority(options);
    PaintNow(Handle());
    if (options.variant == SearchVariant::SuperFast && options.PreSearch && !FFound.Empty())
      CheckFound(options.request.Value, options.request.CaseSensitive);
    else
      SearchViewedProcess(*this, options);
  } catch (const EConvertError& e) {
    // A HEX value pasted with other characters than hex digits.
    Application->HandleException(e);
  }
}

}  // namespace ts::memory
