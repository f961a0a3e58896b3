#pragma once
// The shell's steps as the program fills them (the screens and services that live beside the home
// screen and the application delegate): what `varnel` runs, and what tests that compose the app as
// the program does install.
#include "app/shell/ShellHooks.hpp"

void installProgramHooks(ShellHooks& hooks);
