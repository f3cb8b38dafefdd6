// The program block: the loading window, the long-lived modules and forms in their order, the message loop.
#pragma once

class TFormLoad;

// Registers the classes the form data of the program names.
void RegisterFormClasses();
// Creates the thirteen long-lived modules and forms in their fixed order, one progress step of Load (when
// given) before each and one after the last.
void CreateStartUpModules(TFormLoad* Load);
// Frees what CreateStartUpModules made, newest first, and clears their global references.
void FreeStartUpModules();
// Runs the whole program in the current folder; returns the exit code.
int RunKasomat();
