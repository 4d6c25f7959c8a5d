#pragma once

// Loads Qt's own Persian texts (the print preview's buttons, the standard
// dialogs), so that no English shows on a Persian screen. Without the
// translation files the English texts stay; returns whether they were found.
bool installQtTranslation();
