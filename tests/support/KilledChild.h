#pragma once
// Kills a forked child with SIGKILL right after it reports, as a phone kills an app: nothing of the
// child's state is destroyed or flushed on the way out.
//
//   RunInChildThenKill([&](const ChildReport& report) {
//       Prefs prefs; ...            // set up what must survive
//       report(prefs.Flush());      // never returns: the child waits here to be killed
//   });
//
// True when the child reported success and died of the signal. Work that returns without reporting
// counts as a failure.

#include <functional>

namespace testsupport {

using ChildReport = std::function<void(bool ok)>;

bool RunInChildThenKill(const std::function<void(const ChildReport& report)>& work);

} // namespace testsupport
