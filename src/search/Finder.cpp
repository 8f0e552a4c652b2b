#include "search/Finder.h"

TForm4* Form4 = nullptr;

TForm4::TForm4() : TForm("TForm4", ":/forms/search/Finder.form")
{
}
