// The LX controls' two screen cursors, installed at start-up from the program's resources.
#pragma once

#include "platform/controls/controls.h"

constexpr TCursor crHand = 14000;
constexpr TCursor crDragHand = 14001;

// Loads "LX_HANDCUR" and "LX_DRAGCUR" from the program and installs them as crHand and crDragHand.
// Runs once at start-up in every program that links the LX controls.
void InstallLxCursors();
