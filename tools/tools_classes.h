// The classes that the tools' windows name in their form data.
#pragma once

// Registers them (and so links the windows into the program that calls it).
void RegisterToolsClasses();
