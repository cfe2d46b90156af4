#include "printing/titlepages.h"

void PrintTitlePage(PrintContext &) {}
void PrintContents(PrintContext &) {}
void PrintInfoPage(PrintContext &) {}
