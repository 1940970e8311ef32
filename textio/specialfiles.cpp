/*
 * Holds one process-wide choice, atomic so that threads can share it, initially kWait.
 */
#include "textio/specialfiles.h"

#include <atomic>

namespace ft {

namespace {
std::atomic<SpecialFileUse> g_use{SpecialFileUse::kWait};
}  // namespace

void SetSpecialFileUse(SpecialFileUse use) { g_use = use; }

SpecialFileUse CurrentSpecialFileUse() { return g_use; }

}  // namespace ft
