// The stand-in program as an executable, so the scenario machinery is checked
// end to end even while the program itself cannot be built.
#include "stand_in_program.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    return testsupport::StandInWinMain(instance, previous, commandLine, showCommand);
}
