// The browser keeps the player's data folder in IndexedDB: the page mounts it and reads it back before
// the game starts (web/storage.js), and the game calls MirrorDataToBrowserStorage() after each save so
// the written files reach IndexedDB and survive a reload. On the desktop files are durable once written.
#pragma once

namespace app {

/// Starts copying the data folder to the browser's storage; returns at once. Nothing on the desktop.
void MirrorDataToBrowserStorage();

}  // namespace app
