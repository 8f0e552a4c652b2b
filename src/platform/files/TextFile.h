#pragma once
// Text files of the platform runtime. Paths are 8-bit text like all text; they become the file system's
// names when a file is opened.
#include "platform/files/FileAccess.h"
#include "platform/files/FileReplacer.h"
#include "platform/files/TextAppender.h"
#include "platform/files/TextReader.h"
