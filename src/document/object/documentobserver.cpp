/*
 * Holds the process-wide observer and undo recorder pointers. documentObserver falls back to a
 * static silent default, so callers never get null, while documentUndoActions returns null until a
 * recorder is set.
 */
#include "document/object/documentobserver.h"

namespace {
DocumentObserver g_defaultObserver;
DocumentObserver *g_observer = nullptr;
DocumentUndoActions *g_undoActions = nullptr;
}  // namespace

DocumentObserver *documentObserver() { return g_observer ? g_observer : &g_defaultObserver; }
void setDocumentObserver(DocumentObserver *observer) { g_observer = observer; }
DocumentUndoActions *documentUndoActions() { return g_undoActions; }
void setDocumentUndoActions(DocumentUndoActions *actions) { g_undoActions = actions; }
