// The DOS file services: everything through which the programs touch files,
// directories, drives and the DOS environment.
#pragma once

#include "dos/directories.h"
#include "dos/disk.h"
#include "dos/field_reader.h"
#include "dos/file_copy.h"
#include "dos/file_names.h"
#include "dos/system_info.h"
#include "dos/text_lines.h"
#include "dos/text_parts.h"
