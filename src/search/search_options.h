#pragma once
// One search as the options dialog composes it.
#include <cstdint>

#include "search/scanner.h"

namespace ts {

enum class SearchVariant { Plain, Optimized, SuperFast };

struct SearchOptions {
  SearchRequest request;
  ProtectSelection protects;
  SearchVariant variant = SearchVariant::Plain;
  bool ShowTime = false;
  bool PreSearch = false;     // "Check Pre-search results" (super fast only)
  int BasePriority = 1;       // item of "Base Prioritet": IDLE, NORMAL, HIGH, REALTIME
  int DeltaPriority = 1;      // item of "Delta Prioritet": IDLE ... TIME_CRITICAL
};

// The priority class of a "Base Prioritet" item (0x40, 0x20, 0x80, 0x100);
// NORMAL for an index outside the list.
uint32_t PriorityClassOf(int baseItem);
// The thread priority of a "Delta Prioritet" item (-15, -2, -1, 0, 1, 2, 15);
// 0 for an index outside the list.
int ThreadPriorityOf(int deltaItem);

}  // namespace ts
