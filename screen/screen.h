// The text screen and keyboard subsystem: cells and attributes, boxes and
// rules, the console, the key reader and the function-key table.
#pragma once

#include "screen/boxes.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
