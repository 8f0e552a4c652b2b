/*
 * Registers the toolkit's component classes, from buttons and edits to menus and the progress bar,
 * each under a string equal to its C++ name. A renamed class needs both the type and the string
 * changed.
 */
#include "platform/toolkit/StandardClasses.h"

#include "platform/toolkit/Classes.h"
#include "platform/toolkit/ComCtrls.h"
#include "platform/toolkit/ExtCtrls.h"
#include "platform/toolkit/FileCtrl.h"
#include "platform/toolkit/Menus.h"
#include "platform/toolkit/StdCtrls.h"

void registerStandardClasses()
{
    RegisterClass<TBitBtn>("TBitBtn");
    RegisterClass<TEdit>("TEdit");
    RegisterClass<TMemo>("TMemo");
    RegisterClass<TLabel>("TLabel");
    RegisterClass<TImage>("TImage");
    RegisterClass<TMainMenu>("TMainMenu");
    RegisterClass<TMenuItem>("TMenuItem");
    RegisterClass<TDirectoryListBox>("TDirectoryListBox");
    RegisterClass<TDriveComboBox>("TDriveComboBox");
    RegisterClass<TProgressBar>("TProgressBar");
}
