#include "details/stoppable_fill.h"

#include <utility>

namespace ts::details {

StoppableFill::StoppableFill(int pumpEvery, std::function<void()> pump, std::function<bool()> stopRequested)
    : pumpEvery_(pumpEvery > 0 ? pumpEvery : 1), pump_(std::move(pump)), stopRequested_(std::move(stopRequested)) {}

bool StoppableFill::RowAdded() {
  ++rows_;
  if (rows_ % pumpEvery_ == 0 && pump_) pump_();
  return !(stopRequested_ && stopRequested_());
}

}  // namespace ts::details
