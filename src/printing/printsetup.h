#pragma once
// The layout and design-page options that a profile's page-picture settings
// give for a design, as the print window starts them.
#include "printing/designpage.h"
#include "printing/pagelayout.h"

class TStitch;
class DesignModel;

LayoutOptions PictureLayoutOptions(const TStitch &doc, const DesignModel &model);
DesignPageOptions PictureDesignPageOptions(const TStitch &doc);
