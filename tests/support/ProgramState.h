#pragma once

namespace testsupport {

// Puts every module's globals back to their state at program start: tables, queues, settings,
// shared windows. The test mains call it before every test, so the tests of one binary also pass
// when they run in one process. A new module with globals adds its reset to one of the two
// lists: resetCoreProgramState (ProgramStateCore.cpp) for the core halves (engine, editing,
// links, notes), which every test binary links; resetProgramState (gui/ProgramState.cpp) for
// the rest.
void resetCoreProgramState();
void resetProgramState();

} // namespace testsupport
