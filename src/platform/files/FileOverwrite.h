#pragma once
#include <string>
#include <string_view>

// Writes bytes over the file at path in place, under the file's lock, and cuts it to their length; the
// file is created when there is none. For a page that is always made anew from elsewhere: a failure part
// way leaves a page that the next write makes whole, and replacing the file through a new one would cost
// more than the write itself. Creation failure raises "Cannot create file <path>", a failed write
// "Stream write error".
void overwriteFile(const std::string& path, std::string_view bytes);
