/*
 * Keeps one opener for the whole process in a function-local static; setting another replaces the
 * first.
 */
#include "world/RunsScreenEntry.h"

#include <utility>

namespace sh {

namespace {
RunsScreenOpener& Opener() {
  static RunsScreenOpener opener;
  return opener;
}
}  // namespace

void SetRunsScreenOpener(RunsScreenOpener opener) { Opener() = std::move(opener); }

bool OpenRunsScreen(Node* anchor) { return Opener() && Opener()(anchor); }

}  // namespace sh
