#pragma once
// The main window as the document object's observer: caption, save
// controls, status panels, colour list and chart redraws.
#include <memory>

class DocumentObserver;
class TFMain;

std::unique_ptr<DocumentObserver> MakeMainDocumentObserver(TFMain *window);
