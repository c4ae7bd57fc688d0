#include "game/CTobrell01Doc.h"

IMPLEMENT_DYNCREATE(CTobrell01Doc, CDocument)

CTobrell01Doc::CTobrell01Doc() = default;

// The game has no file format: a document named on the command line is opened and not read.
void CTobrell01Doc::Serialize(CArchive&) {}

BOOL CTobrell01Doc::OnNewDocument() { return CDocument::OnNewDocument(); }
