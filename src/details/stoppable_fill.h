#pragma once
// A long list fill that keeps the interface alive and honours a stop
// request: after every `pumpEvery` rows the interface gets a turn, and after
// every row the stop request is read.
#include <functional>

namespace ts::details {

class StoppableFill {
 public:
  StoppableFill(int pumpEvery, std::function<void()> pump, std::function<bool()> stopRequested);
  // Called once a row is added; false when the fill should end now.
  bool RowAdded();
  int Rows() const { return rows_; }

 private:
  int pumpEvery_;
  std::function<void()> pump_;
  std::function<bool()> stopRequested_;
  int rows_ = 0;
};

}  // namespace ts::details
