#pragma once
// Title, contents and info pages.
#include "printing/printcontext.h"

// Each draws only when its page is selected; they set or clear ctx.pageReady.
void PrintTitlePage(PrintContext &ctx);
void PrintContents(PrintContext &ctx);
void PrintInfoPage(PrintContext &ctx);
