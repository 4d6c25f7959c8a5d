#pragma once

class QApplication;

// Registers the Persian screen font and makes it the font of every screen;
// without the font files the platform's font stays.
void applyScreenFont(QApplication& app);
