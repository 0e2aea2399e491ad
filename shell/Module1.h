#pragma once

namespace Module1 {

// The program's entry: runs the toolbar until it is closed and returns the exit code.
int Main();

} // namespace Module1
