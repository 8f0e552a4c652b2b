#pragma once
// Text files of the platform runtime. Paths are 8-bit text like all text; they become the file system's
// names when a file is opened.
#include "platform/FileAccess.h"
#include "platform/FileReplacer.h"
#include "platform/TextAppender.h"
#include "platform/TextReader.h"
