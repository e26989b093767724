// Input fields and dialogs: stacked windows, the one-line editors, the input
// and confirmation boxes, the critical-error handler and its report.
#pragma once

#include "ui/critical_error.h"
#include "ui/critical_report.h"
#include "ui/dialogs.h"
#include "ui/line_input.h"
#include "ui/window.h"
