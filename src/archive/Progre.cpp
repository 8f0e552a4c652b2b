#include "archive/Progre.h"

TForm5* Form5 = nullptr;

TForm5::TForm5() : TForm("TForm5", ":/forms/archive/Progre.form")
{
}
