#pragma once
// Logos, banners and the header and footer pictures of pages.
#include "printing/printcontext.h"

// The header and footer pictures; designPages picks the design pages' pair
// or the other pages' pair.
void DrawHeaderFooterPicture(PrintContext &ctx, bool designPages);
// The logo at the right of the page foot; maxHeightPx <= 0: no limit.
void DrawLogoRight(PrintContext &ctx, int maxHeightPx);
