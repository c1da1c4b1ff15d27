#pragma once
// The one rule at every place where the system calls into the toolkit
// (window procedures, timer, enumeration and compare callbacks, dialog
// hooks): no exception goes back into the system. It reaches the
// application's error box and the system gets the fallback answer.
#include <exception>
#include <utility>

namespace ts::ui {

// Shows the application's error box for the exception; one of a type the
// toolkit does not know shows as "Unknown error".
void ReportBoundaryException(std::exception_ptr e) noexcept;

template <class R, class F>
R CallFromSystem(R fallback, F&& body) noexcept {
  try {
    return std::forward<F>(body)();
  } catch (...) {
    ReportBoundaryException(std::current_exception());
  }
  return fallback;
}

template <class F>
void CallFromSystem(F&& body) noexcept {
  try {
    std::forward<F>(body)();
  } catch (...) {
    ReportBoundaryException(std::current_exception());
  }
}

}  // namespace ts::ui
