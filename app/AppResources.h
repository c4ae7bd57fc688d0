#pragma once
// The program's resources as constant tables: the menu and accelerators of the main frame, the
// string table, the dialog templates, the icons, the cursor and the version block.

#include "framework/Resources.h"

// Everything the shell, the play view and the backends look up by id.
const Resources& GetAppResources();
// The version block: file version 3.2.0.0 ("3.2"), product version 1.2.0.0 ("1.02").
const VersionInfo& GetAppVersionInfo();
