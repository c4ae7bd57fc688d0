#pragma once
// The play folder of the Windows program (app/PlayFolder.h): the player's own folder is
// Saved Games\radozu, the folder Windows keeps for games' saves in the player's profile, where
// Explorer shows it and a backup of the profile takes it along (or, where the system has no
// Saved Games folder, %LOCALAPPDATA%\radozu); the installed sheet is the one beside radozu.exe,
// as the installer and the zip place it.

#include "app/PlayFolder.h"

#include <string>

class Win32PlayFolderSystem : public PlayFolderSystem {
public:
    FileResult MakeFolder(const std::string& path) override;
};

PlayFolderRequest GetWin32PlayFolderRequest(const std::string& dir);

// Makes folder the current directory; false (with the reason in error) when it cannot.
bool EnterPlayFolder(const std::string& folder, std::string& error);
