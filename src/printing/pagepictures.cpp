#include "printing/pagepictures.h"

void DrawHeaderFooterPicture(PrintContext &, bool) {}
void DrawLogoRight(PrintContext &, int) {}
