#pragma once
// The process, memory and system services, all in one include.
#include "platform/family.h"
#include "platform/handles.h"
#include "platform/mapped_file.h"
#include "platform/memory.h"
#include "platform/ntquery.h"
#include "platform/privilege.h"
#include "platform/process.h"
#include "platform/psapi.h"
#include "platform/system_error.h"
#include "platform/toolhelp.h"
