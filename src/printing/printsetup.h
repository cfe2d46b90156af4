#pragma once
// The layout and design-page options that a profile's page-picture settings
// give for a design, as the print window starts them.
#include "printing/designpage.h"
#include "printing/pagelayout.h"

class TStitch;
struct TPrintSettings;
class DesignModel;

// The logo's height and proportions that the layout reserves room for: none
// when the logo is off or its picture cannot be read.
void SetLogoSize(LayoutOptions &o, const TPrintSettings &ps);
LayoutOptions PictureLayoutOptions(const TStitch &doc, const DesignModel &model);
DesignPageOptions PictureDesignPageOptions(const TStitch &doc);
