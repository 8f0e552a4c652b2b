/*
 * Ties the about window's members to its form definition by name and sets how the window closes.
 */
#include "browser/About.h"

#include "browser/IBrowser.h"

TForm6* Form6 = nullptr;

TForm6::TForm6() : TForm("TForm6", ":/forms/browser/About.form")
{
    field("Image2", Image2);
    field("Image1", Image1);
    field("Label1", Label1);
    field("Label2", Label2);
    field("Label3", Label3);
    field("Label4", Label4);
    field("Label5", Label5);
    field("acURLLabel1", acURLLabel1);
    field("acURLLabel2", acURLLabel2);
    field("Label6", Label6);
    field("Label7", Label7);
    setClosesOnEscape(true);
    // As a function, it takes the value of Form1 at each call.
    setBelongsTo([] { return Form1; });
    setReadAsDialog(true);
}
