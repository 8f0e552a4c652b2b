#include "browser/About.h"

TForm6* Form6 = nullptr;

TForm6::TForm6() : TForm("TForm6", ":/forms/browser/About.form")
{
}
