#pragma once
#include <QString>

// The program's own folder in the user's configuration folder: pelora-reader under $XDG_CONFIG_HOME when
// that is an absolute path, otherwise under ~/.config. It need not exist.
QString programConfigurationFolder();
