#pragma once

namespace testsupport {

// Shared body of the test mains: gives the run its own temporary HOME and XDG folders, installs
// a default set of doubles and runs the tests, calling `resetState` before each of them. `gui`
// makes an offscreen QApplication.
int runTests(int argc, char** argv, bool gui, void (*resetState)());

} // namespace testsupport
